// The session view the screens' tests start from: a signed-in owner of the
// UGX shop "Duka", catalog ready, never synced, nothing queued. Tests patch
// what their case is about.
import type { SessionView } from "../start/native-types";

export function signedInSession(patch: Partial<SessionView> = {}): SessionView {
  return {
    signed_in: true,
    server_url: "http://127.0.0.1:9",
    user: { id: "u1", email: "amina@example.test", display_name: "Amina" },
    business: { id: "b1", name: "Duka", base_currency: "UGX", country_code: "UG", membership_role: "owner" },
    auth_expired: false,
    catalog_ready: true,
    last_sync_at: null,
    last_sync_error: null,
    queue: { queued: 0, failed: 0, oldest_queued_at: null },
    data_dir: "/tmp/vek",
    ...patch,
  };
}
