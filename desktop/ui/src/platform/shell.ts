// Opens an address with the desktop's default handler (browser, mail, phone).
import { invoke } from "./ipc";

// Only http(s), mailto, tel, sms and whatsapp addresses; the native side refuses others.
export async function openUrl(address: string): Promise<void> {
  await invoke("shell:open", { path: address });
}
