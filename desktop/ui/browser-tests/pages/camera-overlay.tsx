/// <reference types="vite/client" />
// The camera overlay on a page of its own, open from the start; every code it
// hands over is kept in `window.__DETECTED__` for the test to read.
import { createRoot } from "react-dom/client";

import { BarcodeOverlay } from "../../src/camera-overlay/barcode-overlay";

declare global {
  interface Window {
    __DETECTED__: string[];
  }
}

window.__DETECTED__ = [];
createRoot(document.getElementById("root")!).render(
  <BarcodeOverlay open onDetect={(text) => window.__DETECTED__.push(text)} onClose={() => undefined} />,
);
