// The stock transfers page's writes. Each moves stock the server counts and
// answers with a reference, so none waits in the offline queue.
import { apiWrite } from "@ui/api";
import { TRANSFERS_PATH, transferPath, type DraftBody, type receiveBody } from "./transfers-logic";

export const draftTransfer = (body: DraftBody) => apiWrite<unknown>(TRANSFERS_PATH, { method: "POST", body, queue: false });
export const sendTransfer = (id: string) => apiWrite<unknown>(transferPath(id, "send"), { method: "POST", body: {}, queue: false });
export const receiveTransfer = (id: string, body: ReturnType<typeof receiveBody>) => apiWrite<unknown>(transferPath(id, "receive"), { method: "POST", body, queue: false });
export const cancelTransfer = (id: string, reason: string) => apiWrite<unknown>(transferPath(id, "cancel"), { method: "POST", body: { reason }, queue: false });
