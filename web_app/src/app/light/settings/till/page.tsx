// "Till & counter": cash rounding, counter mode and floor tables, item
// add-ons, kitchen and bar slips, and the merchant codes shown at the counter.
// Each section loads and saves on its own.
import { useCallback } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageHeader } from "@web/lib/page-frame/frame";
import { businessId, pickLocations, useBusiness, useBusinessData, useProducts } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { SettingsHeader } from "../settings-widgets";
import { CodesCard } from "./codes-card";
import { ModifiersCard } from "./modifiers-card";
import { useSection } from "./section";
import { FloorCard, RoundingCard, StationsCard } from "./till-cards";
import {
  categoriesOf, codesBody, codesOf, floorBody, floorOf, groupsBody, groupsOf, networksOf, PATHS, stationsBody, stationsOf, TEXTS as T, tillCurrency,
  type CodesAnswer, type FloorAnswer, type GroupDraft, type GroupsAnswer, type ProductRow, type StationsAnswer,
} from "./till-logic";
import "./till.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

const ACTIONS = [
  { label: T.openTill, href: "/light/sell" },
  { label: T.performance, href: "/light/fleet" },
];

export default function TillSettingsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const scope = businessId(auth);
  const owner = usePageRole(auth).may("owner");
  const business = useBusiness(auth);
  const workspace = useBusinessData<{ cash_rounding_minor?: number | null; currency?: string | null }>(auth, PATHS.workspace);
  const floorData = useBusinessData<FloorAnswer>(auth, PATHS.floor);
  const groupsData = useBusinessData<GroupsAnswer>(auth, PATHS.groups);
  const stationsData = useBusinessData<StationsAnswer>(auth, PATHS.stations);
  const codesData = useBusinessData<CodesAnswer>(auth, PATHS.codes);
  const products = useProducts(auth).list as ProductRow[];
  const currency = tillCurrency(business.data?.base_currency, workspace.data?.currency);
  const readGroups = useCallback((a: GroupsAnswer) => groupsOf(a, currency), [currency]);

  const floor = useSection(floorData.data, scope, floorOf, floorBody);
  const groups = useSection(groupsData.data, scope, readGroups, (g: GroupDraft[]) => groupsBody(g));
  const stations = useSection(stationsData.data, scope, stationsOf, stationsBody);
  const codes = useSection(codesData.data, scope, codesOf, codesBody);

  if (!auth.token) return null;
  const step = workspace.data ? (workspace.data.cash_rounding_minor ?? 0) : null;
  const places = pickLocations(business.data?.money_locations ?? [], null);

  return (
    <PageHeader actions={ACTIONS}>
      <SettingsHeader title={T.title} detail={T.detail} />
      <RoundingCard key={scope ?? ""} step={step} currency={currency} owner={owner} error={workspace.error} />
      <FloorCard s={floor} error={floorData.error} />
      <ModifiersCard s={groups} products={products} currency={currency} error={groupsData.error} />
      <StationsCard s={stations} categories={categoriesOf(products)} error={stationsData.error} />
      <CodesCard s={codes} networks={networksOf(codesData.data?.available_networks)} places={places} businessName={business.data?.name ?? ""} error={codesData.error} />
    </PageHeader>
  );
}
