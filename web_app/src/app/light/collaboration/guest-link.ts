// Copying a thread's guest link to the clipboard.
import { siteOrigin } from "@ui/start/web-session";
import { guestLink } from "./external-logic";

export const guestLinkOf = (t: { guest_token: string }) => guestLink(siteOrigin(), t.guest_token);

// False when the clipboard refused.
export async function copyGuestLink(t: { guest_token: string }): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(guestLinkOf(t));
    return true;
  } catch {
    return false;
  }
}
