// The stock transfers page's writes. Each moves stock the server counts and
// answers with a reference, so none waits in the offline queue.
import { TRANSFERS_PATH, transferPath, type DraftBody, type receiveBody } from "./transfers-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export const draftTransfer = (body: DraftBody) => pageWrite<unknown>(TRANSFERS_PATH, { method: "POST", body, queue: "never" });
export const sendTransfer = (id: string) => pageWrite<unknown>(transferPath(id, "send"), { method: "POST", body: {}, queue: "never" });
export const receiveTransfer = (id: string, body: ReturnType<typeof receiveBody>) => pageWrite<unknown>(transferPath(id, "receive"), { method: "POST", body, queue: "never" });
export const cancelTransfer = (id: string, reason: string) => pageWrite<unknown>(transferPath(id, "cancel"), { method: "POST", body: { reason }, queue: "never" });
