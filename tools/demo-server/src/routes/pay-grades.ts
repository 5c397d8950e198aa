// The business's pay grades, read by a person's file to put them in a band.
import { ok, type Route } from "../http.js";
import type { DemoState } from "../state.js";
import { activeBusiness } from "./common.js";

export const gradesOf = (state: DemoState, businessId: string) => state.payGrades.filter((g) => g.business_id === businessId);

export const payGradeRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/payroll/grades",
    handler: (ctx) => ok({ grades: gradesOf(ctx.state, activeBusiness(ctx).id).map(({ business_id: _b, ...g }) => g) }),
  },
];
