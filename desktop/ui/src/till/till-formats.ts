// The desktop screens' formats as the till's logic takes them.
import { decimals, formatAmount, formatDateTime, parseAmount } from "../shared/formats";
import type { TillFormats } from "./records";

export const tillFormats: TillFormats = {
  formatAmount,
  parseAmount,
  formatDateTime: (time) => formatDateTime(time),
  decimals,
};
