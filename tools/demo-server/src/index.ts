// The demo server for tests: `startDemoServer` runs it in-process.
export { startDemoServer, BASE_PATH } from "./server.js";
export type { DemoServer, DemoServerOptions, LogEntry } from "./server.js";
export type { Fault } from "./faults.js";
export { Faults } from "./faults.js";
export { DEMO_EMAIL, DEMO_PASSWORD, SHOP_ID, CAFE_ID } from "./seed.js";
export type { SeedOptions } from "./seed.js";
export type { DemoState } from "./state.js";
export { joinPhone, forgeScannerEvent } from "./scripted-phone.js";
export type { ScriptedPhone, PhoneAck, PhoneView, ScanOptions } from "./scripted-phone.js";
export { scannerPairings } from "./state/scanners.js";
