// Every route family of the demo. A feature adds its own module here.
import type { Route } from "../http.js";
import { affiliateRoutes } from "./affiliate.js";
import { assistantRoutes } from "./assistant.js";
import { authRoutes } from "./auth.js";
import { balanceRoutes } from "./balances.js";
import { billRoutes } from "./bills.js";
import { businessRoutes } from "./businesses.js";
import { catalogRoutes } from "./catalog.js";
import { creditRoutes } from "./credit.js";
import { customerRoutes } from "./customers.js";
import { efrisRoutes } from "./efris.js";
import { taxRoutes } from "./tax.js";
import { collabSettingsRoutes } from "./collab-settings.js";
import { notificationRoutes } from "./notifications.js";
import { posPaymentRequestRoutes } from "./pos-payment-requests.js";
import { dashboardRoutes } from "./dashboard.js";
import { employeeFileRoutes } from "./employee-file.js";
import { staffRecordRoutes } from "./staff-records.js";
import { benefitRoutes } from "./benefits.js";
import { employeeContractRoutes } from "./employee-contracts.js";
import { employeeExitRoutes } from "./employee-exit.js";
import { employeeLetterRoutes } from "./employee-letters.js";
import { importRoutes } from "./imports.js";
import { installmentRoutes } from "./installments.js";
import { invoiceRoutes } from "./invoices.js";
import { moneyRoutes } from "./money.js";
import { ledgerRoutes } from "./ledger.js";
import { receiptRoutes } from "./receipts.js";
import { receiptTemplateRoutes } from "./receipt-templates.js";
import { reconciliationRoutes } from "./reconciliation.js";
import { posSaleRoutes } from "./pos-sales.js";
import { posShiftRoutes } from "./pos-shifts.js";
import { productWriteRoutes } from "./product-writes.js";
import { productRoutes } from "./products.js";
import { stockRoutes } from "./stock.js";
import { scannerRoutes } from "./scanners.js";
import { reportExtraRoutes } from "./report-extras.js";
import { forecastRoutes } from "./report-forecast.js";
import { owedRoutes } from "./report-owed.js";
import { productBudgetRoutes } from "./report-products-budget.js";
import { statementRoutes } from "./reports.js";
import { exportRoutes } from "./exports.js";
import { documentRoutes } from "./documents.js";
import { externalThreadRoutes } from "./external-threads.js";
import { practiceDocumentRoutes } from "./practice-documents.js";
import { collaborationRoutes } from "./collaboration.js";
import { collabPackRoutes } from "./collab-packs.js";
import { practiceRoutes } from "./practice.js";
import { approvalThreadRoutes } from "./approval-threads.js";
import { staffRoutes } from "./staff.js";
import { employeeJobRoutes } from "./employee-job.js";
import { structureRoutes } from "./structure.js";
import { peopleTodayRoutes } from "./people-today.js";
import { staffAccessRoutes } from "./staff-access.js";
import { fleetRoutes } from "./fleet.js";
import { assetRoutes } from "./assets.js";
import { locationRoutes } from "./locations.js";
import { settingsRoutes } from "./settings.js";
import { productCategoryRoutes } from "./product-categories.js";
import { productUnitRoutes } from "./product-units.js";
import { branchRoutes } from "./branches.js";
import { stockTransferRoutes } from "./stock-transfers.js";
import { hiringRoutes } from "./hiring.js";
import { onboardingRoutes } from "./onboarding.js";
import { hrWorkspaceRoutes } from "./hr-workspace.js";
import { hrConsoleRoutes } from "./hr-console.js";
import { hrConsoleRecordRoutes } from "./hr-console-records.js";
import { hrConsoleThreadRoutes } from "./hr-console-threads.js";
import { hiringMessageRoutes } from "./hiring-messages.js";
import { candidateHiringRoutes } from "./candidate-hiring.js";
import { rotaRoutes } from "./rota.js";
import { siteRoutes } from "./sites.js";
import { leaveRoutes } from "./leave.js";
import { timeRoutes } from "./time.js";
import { supplierRoutes } from "./suppliers.js";
import { billFileRoutes, billPageRoutes } from "./bill-page.js";
import { purchaseOrderRoutes } from "./purchase-orders.js";
import { payrollRoutes } from "./payroll.js";
import { payrollExtrasRoutes } from "./payroll-extras.js";
import { recycleBinRoutes } from "./recycle-bin.js";
import { businessSettingsRoutes } from "./business-settings.js";
import { planSettingsRoutes } from "./plan-settings.js";
import { tillSettingRoutes } from "./till-settings.js";

export function allRoutes(secret: Buffer): Route[] {
  return [
    ...authRoutes(secret),
    // before the bills' "/bills/:id", which would take "/bills/settings"
    ...planSettingsRoutes,
    ...productCategoryRoutes, ...productUnitRoutes, ...branchRoutes, ...stockTransferRoutes,
    ...businessRoutes,
    ...creditRoutes,
    ...catalogRoutes,
    ...customerRoutes,
    ...posSaleRoutes,
    ...posShiftRoutes,
    ...posPaymentRequestRoutes,
    ...assistantRoutes,
    ...productWriteRoutes,
    ...stockRoutes, ...productRoutes,
    ...scannerRoutes,
    ...invoiceRoutes,
    // before the receipts' "/issued-receipts/:id", which would take "/issued-receipts/templates"
    ...receiptTemplateRoutes, ...receiptRoutes,
    ...moneyRoutes,
    ...dashboardRoutes,
    ...importRoutes,
    ...ledgerRoutes,
    ...affiliateRoutes,
    ...reconciliationRoutes,
    ...installmentRoutes,
    ...billFileRoutes, ...billRoutes,
    ...balanceRoutes,
    ...statementRoutes, ...reportExtraRoutes, ...owedRoutes, ...forecastRoutes, ...productBudgetRoutes,
    ...efrisRoutes,
    ...taxRoutes,
    ...exportRoutes,
    ...documentRoutes,
    ...externalThreadRoutes, ...practiceDocumentRoutes,
    ...collaborationRoutes, ...practiceRoutes, ...approvalThreadRoutes,
    ...collabPackRoutes,
    ...collabSettingsRoutes,
    ...notificationRoutes,
    ...staffRoutes,
    ...structureRoutes,
    ...peopleTodayRoutes,
    ...staffAccessRoutes,
    ...hrConsoleRoutes, ...hrConsoleThreadRoutes, ...hrConsoleRecordRoutes,
    ...employeeFileRoutes, ...employeeLetterRoutes, ...employeeExitRoutes, ...employeeContractRoutes,
    ...employeeJobRoutes,
    ...staffRecordRoutes, ...benefitRoutes,
    ...fleetRoutes,
    ...assetRoutes,
    ...locationRoutes,
    ...settingsRoutes,
    ...hiringMessageRoutes, ...candidateHiringRoutes,
    ...hrWorkspaceRoutes, ...hiringRoutes, ...onboardingRoutes,
    ...rotaRoutes,
    ...siteRoutes,
    ...leaveRoutes,
    ...timeRoutes,
    ...supplierRoutes, ...billPageRoutes,
    ...purchaseOrderRoutes,
    ...payrollRoutes, ...recycleBinRoutes,
    ...payrollExtrasRoutes,
    ...businessSettingsRoutes,
    ...tillSettingRoutes,
  ];
}
