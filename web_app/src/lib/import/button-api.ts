// The money locations the wizard offers as a default.
import { apiRequest } from "@ui/api";
import type { Location } from "./wizard";

export async function balances(): Promise<Location[]> {
  const a = await apiRequest<{ locations?: Array<{ id: string; label: string; currency: string }> }>("/businesses/balances");
  return (a?.locations ?? []).map((l) => ({ id: l.id, label: l.label, currency: l.currency }));
}
