// Opens an address with the desktop's default handler (browser, mail, phone).
import { invoke } from "./ipc";

// Only http(s), mailto, tel, sms and whatsapp addresses; the native side refuses others.
export async function openUrl(address: string): Promise<void> {
  await invoke("shell:open", { path: address });
}

const NEW_WINDOW_LINK = /^(https?:\/\/|mailto:|tel:)/i;

let linksHandled = false;

// A link the user clicks that would open a new window opens in the system's
// handler instead: the webview itself opens no windows. Installed once per page.
export function openNewWindowLinksWithSystem(doc: Document = document): void {
  if (linksHandled) return;
  linksHandled = true;
  doc.addEventListener("click", (ev) => {
    if (ev.defaultPrevented) return;
    const a = ev.target instanceof Element ? ev.target.closest("a") : null;
    if (!(a instanceof HTMLAnchorElement) || a.target !== "_blank") return;
    const address = a.href;
    if (!NEW_WINDOW_LINK.test(address)) return;
    ev.preventDefault();
    void openUrl(address).catch(() => {});
  });
}
