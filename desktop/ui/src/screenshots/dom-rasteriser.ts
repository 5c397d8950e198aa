// The page-to-image function over modern-screenshot: draws a live element with
// its styles, fonts and images into a PNG data URL.
import { domToPng } from "modern-screenshot";
import type { Rasterise } from "./capture";

// The workspace scrolls inside its main area, not the document: a copy of the
// page keeps each element's scroll offset, or every picture shows the top.
export const DOM_CAPTURE_FEATURES = { restoreScrollPosition: true } as const;

export const rasteriseDom: Rasterise = (element, o) =>
  domToPng(element, {
    width: o.width,
    height: o.height,
    scale: o.scale,
    backgroundColor: o.backgroundColor,
    filter: o.filter,
    features: DOM_CAPTURE_FEATURES,
  });
