// Each business's contact details and logo, and the sidebar each user keeps.
import type { BusinessProfile } from "../seed-business-profile.js";
import type { DemoState } from "../state.js";

export const BLANK: BusinessProfile = {
  legal_name: null, phone: null, email: null, website: null, whatsapp_number: null, whatsapp_opt_in: false,
  tin: null, vat_registered: false, vat_number: null, logo_url: null,
};

export function businessProfile(state: DemoState, id: string): BusinessProfile {
  return state.businessProfiles.profiles[id] ?? BLANK;
}

// The sidebar a person saved, as "/auth/me" carries it.
export const savedLightNav = (state: DemoState, userId: string): string[] | null => state.businessProfiles.lightNav[userId] ?? null;
