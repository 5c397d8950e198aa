// The account ("/auth/me") as the shared account hook reads it: through the
// request function, so it is cached, served offline and keyed by owner.

import { purgeCachedApiData, readCachedApiData } from "./cache";
import { apiRequest } from "./client";
import { isRecord } from "./env";

export interface WebApiAccountSource {
  // Rejects with an error carrying `status` (0: no answer) and `message`.
  fetchMe(token: string): Promise<Record<string, unknown>>;
  cachedMe(token: string): Record<string, unknown> | null;
  purgeCache(token: string): void;
}

export const accountSource: WebApiAccountSource = {
  fetchMe: async (token) => {
    const me = await apiRequest<unknown>("/auth/me", { token });
    return isRecord(me) ? me : {};
  },
  cachedMe: (token) => {
    const me = readCachedApiData(token, "/auth/me");
    return isRecord(me) ? me : null;
  },
  purgeCache: (token) => purgeCachedApiData(token),
};
