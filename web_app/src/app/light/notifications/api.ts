// The notifications page's server calls. Marking all read needs the server's
// word, so it is never kept for later.
import { apiWrite } from "@ui/api";

export const NOTIFICATIONS_PATH = "/notifications";
export const markAllRead = () => apiWrite<unknown>("/notifications/read-all", { method: "POST", body: {}, queue: false });
