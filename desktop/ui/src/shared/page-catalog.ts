// The page's one product list: the till, the frame and the phone scanners
// read it, and a reload moves only what changed since the version held.
import { bridge } from "../start/bridge";
import type { Product } from "../start/native-types";
import { catalogLoader } from "./catalog";

const load = catalogLoader((version) => bridge.productsSince({ version }));

// The rows are the native products answer's own records, merged by id.
export const loadCatalog = (): Promise<Product[]> => load() as Promise<Product[]>;
