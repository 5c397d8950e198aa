// The categories page's writes. Each is followed by a fresh list from the
// server, so none waits in the offline queue.
import { apiWrite } from "@ui/api";
import { CATEGORIES_PATH, categoryPath, DEFAULT_PATH, type AddBody, type EditBody } from "./categories-logic";

export const setDefault = (categoryId: string | null) => apiWrite<unknown>(DEFAULT_PATH, { method: "POST", body: { category_id: categoryId }, queue: false });
export const setActive = (id: string, isActive: boolean) => apiWrite<unknown>(categoryPath(id), { method: "PATCH", body: { is_active: isActive }, queue: false });
export const addCategory = (body: AddBody) => apiWrite<unknown>(CATEGORIES_PATH, { method: "POST", body, queue: false });
export const editCategory = (id: string, body: EditBody) => apiWrite<unknown>(categoryPath(id), { method: "PATCH", body, queue: false });
