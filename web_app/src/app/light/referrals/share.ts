// Sharing a referral link: the ready-made messages and the share addresses.
import { mailtoLink, whatsappShareLink } from "@web/lib/page-helpers";

export const MESSAGE_STYLES = [
  {
    key: "friendly",
    label: "Friendly",
    text: (business: string | null) =>
      `I use Corvessa${business ? ` for ${business}` : ""} — sales, expenses, stock, invoices and reports in one place, and it works on my phone. If it would help your business, start here:`,
  },
  { key: "short", label: "Short", text: () => "Keeping books the easy way — Corvessa. Try it:" },
  {
    key: "swahili",
    label: "Kiswahili",
    text: () => "Ninatumia Corvessa kuweka hesabu za biashara — mauzo, matumizi, bidhaa na ripoti mahali pamoja, hata kwenye simu. Jaribu hapa:",
  },
  {
    key: "clients",
    label: "For clients",
    text: () =>
      "For your books this year I recommend Corvessa: record sales and expenses as they happen, and I can see clean reports without chasing receipts. Sign up here:",
  },
] as const;
export type MessageStyle = (typeof MESSAGE_STYLES)[number]["key"];

export const EMAIL_SUBJECT = "Keeping books the easy way";
export const SHARE_TITLE = "Corvessa";

// The text, a blank and the address.
export const fullMessage = (text: string, url: string) => `${text} ${url}`;

export interface ShareTarget {
  label: string;
  href: string;
  // a page on the web (a new window), not an app on this computer
  web: boolean;
}

export function shareTargets(text: string, url: string): ShareTarget[] {
  const message = fullMessage(text, url);
  const e = encodeURIComponent;
  return [
    { label: "WhatsApp", href: whatsappShareLink(null, message), web: true },
    { label: "SMS", href: `sms:?&body=${e(message)}`, web: false },
    { label: "Email", href: mailtoLink("", EMAIL_SUBJECT, message), web: false },
    { label: "Facebook", href: `https://www.facebook.com/sharer/sharer.php?u=${e(url)}`, web: true },
    { label: "LinkedIn", href: `https://www.linkedin.com/sharing/share-offsite/?url=${e(url)}`, web: true },
    { label: "X", href: `https://x.com/intent/post?text=${e(text)}&url=${e(url)}`, web: true },
    { label: "Telegram", href: `https://t.me/share/url?url=${e(url)}&text=${e(text)}`, web: true },
  ];
}
