// The units page's writes. Each is followed by a fresh list from the server,
// so none waits in the offline queue.
import { SEED_PATH, UNITS_PATH, unitPath, type DraftUnit } from "./units-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export const seedUsual = () => pageWrite<unknown>(SEED_PATH, { method: "POST", body: {}, queue: "never" });
export const makeDefault = (id: string) => pageWrite<unknown>(unitPath(id), { method: "PATCH", body: { is_default: true }, queue: "never" });
export const turnOff = (id: string) => pageWrite<unknown>(unitPath(id), { method: "DELETE", queue: "never" });
export const turnOn = (id: string) => pageWrite<unknown>(unitPath(id), { method: "PATCH", body: { is_active: true }, queue: "never" });
export const addUnit = (body: DraftUnit) => pageWrite<unknown>(UNITS_PATH, { method: "POST", body, queue: "never" });
export const editUnit = (id: string, body: DraftUnit) => pageWrite<unknown>(unitPath(id), { method: "PATCH", body, queue: "never" });
