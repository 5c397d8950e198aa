import { afterAll } from "vitest";

import { disconnect } from "./harness";

afterAll(disconnect);
