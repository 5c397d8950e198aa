// The referral page's server calls. Applying, payout details and new links
// show their answer, so they are never kept for later; a rename or a pause may
// wait on this computer.
import { type WriteAnswer } from "@ui/api";
import type { Partner, ReferralLink } from "./referral-types";
import { pageWrite } from "@web/lib/page-kit/write";

export const ME_PATH = "/affiliate/me";
export const SUMMARY_PATH = "/affiliate/summary";
export const LINKS_PATH = "/affiliate/links";
export const REFERRALS_PATH = "/affiliate/referrals";
export const COMMISSIONS_PATH = "/affiliate/commissions";
export const DESTINATIONS_PATH = "/affiliate/destinations";
export const PAYOUT_PATH = "/affiliate/payout";

const linkAt = (id: string) => `/affiliate/links/${encodeURIComponent(id)}`;
const LINK_PATH = /^\/affiliate\/links\/([^/?]+)$/;

// The link a waiting write changes.
export const linkOfPath = (path: string) => {
  const m = LINK_PATH.exec(path);
  return m?.[1] ? decodeURIComponent(m[1]) : null;
};

export const apply = (body: object): Promise<WriteAnswer<Partner>> => pageWrite<Partner>("/affiliate/apply", { method: "POST", body, queue: "never" });
export const savePayout = (body: object): Promise<WriteAnswer<{ verified?: boolean }>> => pageWrite(PAYOUT_PATH, { method: "PUT", body, queue: "never" });
export const patchLink = (id: string, body: { label: string } | { is_active: boolean }): Promise<WriteAnswer<ReferralLink>> =>
  pageWrite<ReferralLink>(linkAt(id), { queue: "may-queue", method: "PATCH", body });
export const createLink = (body: object): Promise<WriteAnswer<ReferralLink>> => pageWrite<ReferralLink>(LINKS_PATH, { method: "POST", body, queue: "never" });
