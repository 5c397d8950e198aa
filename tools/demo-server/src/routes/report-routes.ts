// The reports family: the statements and what sits around them.
import type { Route } from "../http.js";
import { reportExtraRoutes } from "./report-extras.js";
import { forecastRoutes } from "./report-forecast.js";
import { owedRoutes } from "./report-owed.js";
import { productBudgetRoutes } from "./report-products-budget.js";
import { statementRoutes } from "./reports.js";

export const reportRoutes: Route[] = [...statementRoutes, ...reportExtraRoutes, ...owedRoutes, ...forecastRoutes, ...productBudgetRoutes];
