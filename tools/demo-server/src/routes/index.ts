// Every route family of the demo. A feature adds its own module here.
import type { Route } from "../http.js";
import { assistantRoutes } from "./assistant.js";
import { authRoutes } from "./auth.js";
import { balanceRoutes } from "./balances.js";
import { businessRoutes } from "./businesses.js";
import { catalogRoutes } from "./catalog.js";
import { posPaymentRequestRoutes } from "./pos-payment-requests.js";
import { dashboardRoutes } from "./dashboard.js";
import { importRoutes } from "./imports.js";
import { invoiceRoutes } from "./invoices.js";
import { moneyRoutes } from "./money.js";
import { incomeCategoryRoutes, receiptRoutes } from "./receipts.js";
import { posSaleRoutes } from "./pos-sales.js";
import { posShiftRoutes } from "./pos-shifts.js";
import { productWriteRoutes } from "./product-writes.js";
import { scannerRoutes } from "./scanners.js";

export function allRoutes(secret: Buffer): Route[] {
  return [
    ...authRoutes(secret),
    ...businessRoutes,
    ...catalogRoutes,
    ...posSaleRoutes,
    ...posShiftRoutes,
    ...posPaymentRequestRoutes,
    ...assistantRoutes,
    ...productWriteRoutes,
    ...scannerRoutes,
    ...invoiceRoutes,
    ...receiptRoutes,
    ...moneyRoutes,
    ...incomeCategoryRoutes,
    ...dashboardRoutes,
    ...importRoutes,
    ...balanceRoutes,
  ];
}
