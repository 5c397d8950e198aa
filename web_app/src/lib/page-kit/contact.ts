// Reaching people from a page: the contact entries of a row menu, and WhatsApp
// opened in a window made at the click (a window opened after an await is a
// blocked pop-up).
import { copyText } from "@ui/shared/menus";
import type { MenuEntry } from "@ui/shared/menu-items";
import { whatsappNumberFor, whatsappShareLink } from "@web/lib/page-helpers";

export interface Contact {
  name: string;
  phone?: string | null;
  email?: string | null;
}

// Where the entries go; the page's window by default.
export interface ContactWays {
  sameWindow(url: string): void;
  newWindow(url: string): void;
  copy(text: string): void;
}

const browser: ContactWays = {
  sameWindow: (url) => window.location.assign(url),
  newWindow: (url) => void window.open(url, "_blank", "noopener,noreferrer"),
  copy: (text) => void copyText(text).catch(() => {}),
};

export function contactMenuItems(contact: Contact, country: string | null, ways: ContactWays = browser): MenuEntry[] {
  const phone = contact.phone?.trim() || null;
  const email = contact.email?.trim() || null;
  const item = (label: string, onSelect: () => void): MenuEntry => ({ kind: "item", label, onSelect });
  const out: MenuEntry[] = [];
  if (phone) {
    out.push(item("Call", () => ways.sameWindow(`tel:${phone.replace(/\s+/g, "")}`)));
    out.push(item("WhatsApp", () => ways.newWindow(whatsappShareLink(whatsappNumberFor(phone, country), `Hello ${contact.name},`))));
  }
  if (email) out.push(item("Email", () => ways.sameWindow(`mailto:${email}`)));
  if (phone) out.push(item("Copy phone number", () => ways.copy(phone)));
  if (email) out.push(item("Copy email", () => ways.copy(email)));
  return out;
}

// Opens the window first, then works out the link and sends the window there.
// A failure closes the window and is thrown to the caller.
export async function openWhatsApp(link: () => Promise<string>): Promise<void> {
  const w = window.open("", "_blank");
  if (w) {
    try {
      w.opener = null;
    } catch {
      // some stand-in windows keep no opener
    }
  }
  let url: string;
  try {
    url = await link();
  } catch (e) {
    w?.close();
    throw e;
  }
  if (w) w.location.href = url;
  else window.open(url, "_blank", "noopener,noreferrer");
}
