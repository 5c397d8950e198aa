// Shared pieces of the shell's component tests.
import { configure } from "@testing-library/react";
import { signedInSession } from "../../shared/test-session";
import type { SessionView } from "../../start/native-types";

export function sessionView(patch: Partial<SessionView> = {}): SessionView {
  return signedInSession({
    server_url: "http://127.0.0.1:9/v1",
    user: { id: "u1", email: "ama@shop.test", display_name: "Ama Kofi" },
    business: { id: "b1", name: "Kofi Stores", base_currency: "UGX", country_code: "UG", membership_role: "owner" },
    last_sync_at: new Date().toISOString(),
    ...patch,
  });
}

export const signedOut: SessionView = sessionView({ signed_in: false, user: null, business: null });

// A loaded machine may take longer than a second to settle a render.
configure({ asyncUtilTimeout: 5000 });
