// Browser facilities a webview lacks or must leave to the native side: server
// requests, downloads, outside links, pop-up windows and printing.
import { isNative } from "../platform/ipc";
import { transportFetch } from "../platform/http";
import { openUrl } from "../platform/shell";
import { bridge } from "./bridge";
import { isOutsideAddress } from "./download-rules";
import { objectUrlBlobs, saveDownload, setWebviewFetch } from "./download";
import { PopupWindow, followAddress } from "./popup";
import { apiBase } from "./web-session";

// Object URLs stay readable this long after the page revokes them.
export const REVOKE_DELAY_MS = 30_000;

let installed = false;
const handledAnchors = new WeakSet<HTMLAnchorElement>();

export function shimsInstalled(): boolean {
  return installed;
}

function addressOf(input: RequestInfo | URL): string {
  if (typeof input === "string") return input;
  if (input instanceof URL) return input.href;
  return input.url;
}

function anchorAddress(a: HTMLAnchorElement): string {
  return a.href || a.getAttribute("href") || "";
}

function routeFetch(): void {
  const original = window.fetch.bind(window);
  setWebviewFetch(original);
  window.fetch = (input: RequestInfo | URL, init?: RequestInit) => {
    const base = apiBase();
    if (base && addressOf(input).startsWith(base)) return transportFetch(input, init);
    return original(input, init);
  };
}

function objectUrls(): void {
  const create = URL.createObjectURL.bind(URL);
  const revoke = URL.revokeObjectURL.bind(URL);
  URL.createObjectURL = (obj: Blob | MediaSource) => {
    const url = create(obj);
    if (obj instanceof Blob) objectUrlBlobs.set(url, obj);
    return url;
  };
  URL.revokeObjectURL = (url: string) => {
    setTimeout(() => {
      objectUrlBlobs.delete(url);
      revoke(url);
    }, REVOKE_DELAY_MS);
  };
}

function anchorClicks(): void {
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function (this: HTMLAnchorElement) {
    const address = anchorAddress(this);
    if (this.hasAttribute("download") || address.startsWith("blob:") || address.startsWith("data:")) {
      handledAnchors.add(this);
      void saveDownload(address, this.getAttribute("download") ?? "", false);
      return;
    }
    if (isOutsideAddress(address, window.location.origin) && (!this.isConnected || this.target === "_blank")) {
      handledAnchors.add(this);
      void openUrl(address).catch(() => {});
      return;
    }
    click.call(this);
  };
}

function documentClicks(): void {
  document.addEventListener(
    "click",
    (ev) => {
      if (ev.defaultPrevented || ev.button !== 0) return;
      const a = ev.target instanceof Element ? ev.target.closest("a[href]") : null;
      if (!(a instanceof HTMLAnchorElement) || handledAnchors.has(a)) return;
      const address = anchorAddress(a);
      const hasDownload = a.hasAttribute("download");
      if (!hasDownload && !address.startsWith("blob:")) return;
      ev.preventDefault();
      void saveDownload(address, a.getAttribute("download") ?? "", !hasDownload);
    },
    true,
  );
}

function popups(): void {
  const open = (url?: string | URL, _target?: string, features?: string): Window | null => {
    const address = url === undefined || url === null ? "" : String(url);
    const popup = new PopupWindow(features, window.location.pathname);
    if (isOutsideAddress(address, window.location.origin)) void openUrl(address).catch(() => {});
    else followAddress(address, false);
    return popup as unknown as Window;
  };
  window.open = open;
}

function printing(): void {
  window.print = () => {
    void bridge.printWebview({ label: "main" }).catch(() => {});
  };
}

// Installs the shims once per page load. Request routing works in a plain
// browser too; the rest only inside the desktop shell.
export function installShims(): void {
  if (installed) return;
  installed = true;
  routeFetch();
  if (!isNative()) return;
  objectUrls();
  anchorClicks();
  documentClicks();
  popups();
  printing();
}
