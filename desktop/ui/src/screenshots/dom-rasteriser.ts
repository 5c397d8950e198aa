// The page-to-image function over modern-screenshot: draws a live element with
// its styles, fonts and images into a PNG data URL.
import { domToPng } from "modern-screenshot";
import type { Rasterise } from "./capture";

export const rasteriseDom: Rasterise = (element, o) =>
  domToPng(element, {
    width: o.width,
    height: o.height,
    scale: o.scale,
    backgroundColor: o.backgroundColor,
    filter: o.filter,
  });
