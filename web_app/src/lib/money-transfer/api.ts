// The transfer's one server call.
import { pageWriteAnswer } from "@web/lib/page-kit/write";
import type { TransferBody } from "./transfer-logic";

export function transfer(body: TransferBody): Promise<unknown> {
  return pageWriteAnswer("/transactions/transfer", { method: "POST", body, queue: "never" });
}
