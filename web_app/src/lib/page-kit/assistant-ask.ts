// Hands a question to the assistant panel through the window event it listens for.
export function askWendari(message: string): void {
  window.dispatchEvent(new CustomEvent("vek:wendari-ask", { detail: { message } }));
}
