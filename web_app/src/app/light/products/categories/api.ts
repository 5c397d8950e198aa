// The categories page's writes. Each is followed by a fresh list from the
// server, so none waits in the offline queue.
import { CATEGORIES_PATH, categoryPath, DEFAULT_PATH, type AddBody, type EditBody } from "./categories-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export const setDefault = (categoryId: string | null) => pageWrite<unknown>(DEFAULT_PATH, { method: "POST", body: { category_id: categoryId }, queue: "never" });
export const setActive = (id: string, isActive: boolean) => pageWrite<unknown>(categoryPath(id), { method: "PATCH", body: { is_active: isActive }, queue: "never" });
export const addCategory = (body: AddBody) => pageWrite<unknown>(CATEGORIES_PATH, { method: "POST", body, queue: "never" });
export const editCategory = (id: string, body: EditBody) => pageWrite<unknown>(categoryPath(id), { method: "PATCH", body, queue: "never" });
