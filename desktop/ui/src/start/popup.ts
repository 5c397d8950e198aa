// What a script gets back from window.open(): a stand-in window whose written
// document goes to the native print-preview window.
import { openUrl } from "../platform/shell";
import { bridge } from "./bridge";
import { featureNumber, prepareHtml } from "./download-rules";
import { saveDownload } from "./download";
import { siteOrigin } from "./web-session";

type LoadListener = ((ev: Event) => unknown) | { handleEvent(ev: Event): unknown };

function loadEvent(): Event {
  return new Event("load");
}

// Where an address given to window.open or the pop-up's location leads.
export function followAddress(address: string, fromLocation: boolean): void {
  if (!address || address === "about:blank") return;
  if (address.startsWith("blob:") || address.startsWith("data:")) {
    void saveDownload(address, "", true);
  } else if (address.startsWith("/")) {
    void openUrl(siteOrigin() + address).catch(() => {});
  } else if (fromLocation) {
    void openUrl(address).catch(() => {});
  }
}

export class PopupDocument {
  constructor(private readonly owner: PopupWindow) {}

  open(): PopupDocument {
    this.owner.buffer = "";
    this.owner.printRequested = false;
    return this;
  }
  write(...parts: unknown[]): void {
    this.owner.buffer += parts.map(String).join("");
    this.owner.scheduleFlush();
  }
  writeln(...parts: unknown[]): void {
    this.owner.buffer += parts.map(String).join("") + "\n";
    this.owner.scheduleFlush();
  }
  close(): void {
    this.owner.fireLoad();
    this.owner.scheduleFlush();
  }
  get title(): string {
    return this.owner.title;
  }
  set title(value: string) {
    this.owner.title = String(value);
  }
}

export class PopupLocation {
  constructor(private readonly owner: PopupWindow) {}

  get href(): string {
    return this.owner.address;
  }
  set href(value: string) {
    this.owner.navigate(String(value));
  }
  assign(value: string): void {
    this.owner.navigate(String(value));
  }
  replace(value: string): void {
    this.owner.navigate(String(value));
  }
  toString(): string {
    return this.owner.address;
  }
}

export class PopupWindow {
  buffer = "";
  printRequested = false;
  title = "";
  address = "about:blank";
  readonly width: number | null;
  readonly height: number | null;
  readonly route: string;
  readonly document: PopupDocument;
  private readonly loc: PopupLocation;
  private isClosed = false;
  private flushPending = false;
  private onloadHandler: ((ev: Event) => unknown) | null = null;
  private readonly listeners = new Set<LoadListener>();

  constructor(features: string | undefined, route: string) {
    this.width = featureNumber(features, "width");
    this.height = featureNumber(features, "height");
    this.route = route;
    this.document = new PopupDocument(this);
    this.loc = new PopupLocation(this);
  }

  get closed(): boolean {
    return this.isClosed;
  }

  get location(): PopupLocation {
    return this.loc;
  }
  set location(value: string | PopupLocation) {
    this.navigate(String(value));
  }

  navigate(address: string): void {
    this.address = address;
    followAddress(address, true);
  }

  get onload(): ((ev: Event) => unknown) | null {
    return this.onloadHandler;
  }
  set onload(fn: ((ev: Event) => unknown) | null) {
    this.onloadHandler = typeof fn === "function" ? fn : null;
    if (!this.onloadHandler || this.buffer.trim() === "") return;
    const handler = this.onloadHandler;
    queueMicrotask(() => {
      if (this.isClosed || this.onloadHandler !== handler) return;
      try {
        handler.call(this, loadEvent());
      } catch (e) {
        console.error("print onload failed:", e);
      }
      this.scheduleFlush();
    });
  }

  addEventListener(type: string, listener: LoadListener | null): void {
    if (type === "load" && listener) this.listeners.add(listener);
  }
  removeEventListener(type: string, listener: LoadListener | null): void {
    if (type === "load" && listener) this.listeners.delete(listener);
  }

  fireLoad(): void {
    const ev = loadEvent();
    if (this.onloadHandler) {
      try {
        this.onloadHandler.call(this, ev);
      } catch (e) {
        console.error("print window onload error:", e);
      }
    }
    for (const l of [...this.listeners]) {
      try {
        if (typeof l === "function") l.call(this, ev);
        else l.handleEvent(ev);
      } catch (e) {
        console.error("print window load listener error:", e);
      }
    }
  }

  print(): void {
    this.printRequested = true;
    this.scheduleFlush();
  }
  focus(): void {}
  blur(): void {}
  close(): void {
    this.isClosed = true;
  }

  // The writes of one script turn go out as one preview.
  scheduleFlush(): void {
    if (this.flushPending) return;
    this.flushPending = true;
    queueMicrotask(() => this.flush());
  }

  private flush(): void {
    this.flushPending = false;
    if (this.isClosed || this.buffer.trim() === "") return;
    const prepared = prepareHtml(this.buffer, siteOrigin());
    bridge
      .openPrintPreview({
        html: prepared.html,
        title: this.title || null,
        route: this.route,
        width: this.width,
        height: this.height,
        triggerPrint: this.printRequested || prepared.scriptPrinted,
        preparing: prepared.preparing,
      })
      .catch((e: unknown) => console.error("openPrintPreview failed:", e));
  }
}
