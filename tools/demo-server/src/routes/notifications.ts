// The signed-in owner's notifications in the active business, newest first,
// and marking them all read.
import { ok, type Route } from "../http.js";
import { nowText } from "../state.js";
import { collabBook } from "../state/collab-settings.js";

export const notificationRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/notifications",
    handler: (ctx) => ok([...collabBook(ctx).notifications].sort((a, b) => b.created_at.localeCompare(a.created_at))),
  },
  {
    method: "POST",
    pattern: "/notifications/read-all",
    handler: (ctx) => {
      const at = nowText(ctx.state);
      let marked = 0;
      for (const n of collabBook(ctx).notifications) {
        if (n.read_at === null) {
          n.read_at = at;
          marked += 1;
        }
      }
      return ok({ marked });
    },
  },
];
