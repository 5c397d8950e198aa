// Copies from the row menus: a refused copy shows the page's line instead of
// passing silently.
import { createContext, useContext } from "react";
import { copyText } from "@ui/shared/menus";
import { SHARE } from "./reports-output";

export const CopyFailed = createContext<(text: string) => void>(() => undefined);

export function useCopy(): (text: string) => void {
  const fail = useContext(CopyFailed);
  return (text) => void copyText(text).catch(() => fail(SHARE.copyBlocked));
}
