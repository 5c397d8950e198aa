// Copying a thread's guest link to the clipboard.
import { siteOrigin } from "@ui/start/web-session";
import { guestLink } from "./external-logic";

// The token is a secret the offline copy never keeps: no link without it.
export const guestLinkOf = (t: { guest_token?: string | null }) => (t.guest_token ? guestLink(siteOrigin(), t.guest_token) : null);

// False when the clipboard refused, or the link is not at hand.
export async function copyGuestLink(t: { guest_token?: string | null }): Promise<boolean> {
  const link = guestLinkOf(t);
  if (!link) return false;
  try {
    await navigator.clipboard.writeText(link);
    return true;
  } catch {
    return false;
  }
}
