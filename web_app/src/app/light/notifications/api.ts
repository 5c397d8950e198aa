import { pageWrite } from "@web/lib/page-kit/write";
// The notifications page's server calls. Marking all read needs the server's
// word, so it is never kept for later.

export const NOTIFICATIONS_PATH = "/notifications";
export const markAllRead = () => pageWrite<unknown>("/notifications/read-all", { method: "POST", body: {}, queue: "never" });
