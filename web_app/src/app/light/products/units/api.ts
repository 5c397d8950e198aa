// The units page's writes. Each is followed by a fresh list from the server,
// so none waits in the offline queue.
import { apiWrite } from "@ui/api";
import { SEED_PATH, UNITS_PATH, unitPath, type DraftUnit } from "./units-logic";

export const seedUsual = () => apiWrite<unknown>(SEED_PATH, { method: "POST", body: {}, queue: false });
export const makeDefault = (id: string) => apiWrite<unknown>(unitPath(id), { method: "PATCH", body: { is_default: true }, queue: false });
export const turnOff = (id: string) => apiWrite<unknown>(unitPath(id), { method: "DELETE", queue: false });
export const turnOn = (id: string) => apiWrite<unknown>(unitPath(id), { method: "PATCH", body: { is_active: true }, queue: false });
export const addUnit = (body: DraftUnit) => apiWrite<unknown>(UNITS_PATH, { method: "POST", body, queue: false });
export const editUnit = (id: string, body: DraftUnit) => apiWrite<unknown>(unitPath(id), { method: "PATCH", body, queue: false });
