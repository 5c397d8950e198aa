// The settings index: every area of how the business works, with what each is
// set to now, found by a search over their words.
import { useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId } from "@web/lib/page-kit/data";
import { memberRole } from "@web/lib/page-kit/role";
import { headingLine, matchesArea, noMatch, OWN_PAGES, readOnlyLine, SEARCH_PLACEHOLDER, settingsAreas, type Area, type BusinessRecord, type SettingsAccount } from "./settings-index-logic";
import "./settings.css";

// The index takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

interface Session {
  user?: { display_name?: unknown; phone_number?: unknown };
  active_business?: { name?: unknown } | null;
  light_nav?: unknown;
}
const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

export default function SettingsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const business = usePageData<BusinessRecord>(token && scope ? "/businesses/current" : null, token, { scope });
  const [search, setSearch] = useState("");
  const searchRef = useRef<HTMLInputElement>(null);
  usePageKeys({ search: searchRef });
  if (!token) return null;

  const session = (auth.session ?? {}) as Session;
  const role = memberRole(auth);
  const account: SettingsAccount = {
    displayName: text(session.user?.display_name),
    phone: text(session.user?.phone_number),
    sidebar: Array.isArray(session.light_nav) ? (session.light_nav as string[]) : null,
    role,
    businessName: text(session.active_business?.name),
  };
  const { main, own } = settingsAreas(business.data, account);
  const shownMain = main.filter((a) => matchesArea(a, search));
  const shownOwn = own.filter((a) => matchesArea(a, search));

  return (
    <PageHeader title="Settings" subtitle={headingLine(account)} actions={[{ label: "Your sidebar", href: "/light/settings/sidebar" }]}>
      {role && role !== "owner" ? <p className="vek-set-owner">{readOnlyLine(role)}</p> : null}
      <input
        ref={searchRef}
        type="search"
        className="vek-set-search"
        placeholder={SEARCH_PLACEHOLDER}
        aria-label={SEARCH_PLACEHOLDER}
        value={search}
        onChange={(e) => setSearch(e.target.value)}
      />
      {shownMain.length + shownOwn.length === 0 ? <p className="vek-muted">{noMatch(search.trim())}</p> : null}
      <Areas areas={shownMain} />
      {shownOwn.length > 0 ? (
        <>
          <h2 className="vek-set-group">{OWN_PAGES}</h2>
          <Areas areas={shownOwn} />
        </>
      ) : null}
    </PageHeader>
  );
}

function Areas({ areas }: { areas: Area[] }) {
  return (
    <ul className="vek-set-areas">
      {areas.map((a) => (
        <li key={a.key}>
          <PageLink href={a.href} className="vek-set-area">
            <strong>{a.title}</strong>
            <span className="vek-muted">{a.detail}</span>
            <span className="vek-set-value">{a.value}</span>
          </PageLink>
        </li>
      ))}
    </ul>
  );
}
