// The counting units products show on labels and receipts. A unit is a label:
// nothing converts one into another. Turning one off keeps the short form on
// the products already counted in it.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import { USUAL_UNITS, type ProductUnit } from "../seed-product-setup.js";
import { nextId, type Business } from "../state.js";
import { activeBusiness } from "./common.js";

const refuse = (message: string) => new ApiFail(422, message);
export const SHORT_FORM_MAX = 12;

function answer(u: ProductUnit) {
  const { business_id: _b, ...rest } = u;
  return rest;
}

function unitsOf(ctx: Context): { business: Business; units: ProductUnit[] } {
  const business = activeBusiness(ctx);
  return { business, units: ctx.state.productSetup.units.filter((u) => u.business_id === business.id) };
}

function findUnit(ctx: Context, id: string | undefined): ProductUnit {
  const u = unitsOf(ctx).units.find((x) => x.id === id);
  if (!u) throw notFound("Unit");
  return u;
}

function readTexts(body: Record<string, unknown>): { name: string; abbreviation: string } {
  const name = typeof body.name === "string" ? body.name.trim() : "";
  const abbreviation = typeof body.abbreviation === "string" ? body.abbreviation.trim() : "";
  if (!name) throw refuse("Give the unit a name.");
  if (!abbreviation) throw refuse("Give the unit a short form.");
  if (Array.from(abbreviation).length > SHORT_FORM_MAX) throw refuse(`Keep the short form to ${SHORT_FORM_MAX} characters.`);
  return { name, abbreviation };
}

function refuseTwin(units: ProductUnit[], abbreviation: string, self: string | null): void {
  if (units.some((u) => u.id !== self && u.abbreviation.toLowerCase() === abbreviation.toLowerCase())) {
    throw refuse(`Another unit already shows as “${abbreviation}”.`);
  }
}

function addUnit(ctx: Context, business: Business, units: ProductUnit[], name: string, abbreviation: string): ProductUnit {
  const made: ProductUnit = {
    id: nextId(ctx.state, `unit-${business.id}`),
    business_id: business.id,
    name,
    abbreviation,
    sort_order: units.reduce((m, u) => Math.max(m, u.sort_order + 1), 0),
    is_active: true,
    is_default: false,
  };
  ctx.state.productSetup.units.push(made);
  units.push(made);
  return made;
}

export const productUnitRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/products/units",
    handler: (ctx) => ok([...unitsOf(ctx).units].sort((a, b) => a.sort_order - b.sort_order).map(answer)),
  },
  {
    method: "POST",
    pattern: "/products/units/seed-defaults",
    handler: (ctx) => {
      const { business, units } = unitsOf(ctx);
      const added: ProductUnit[] = [];
      for (const [name, abbreviation] of USUAL_UNITS) {
        const known = units.some((u) => u.name.toLowerCase() === name.toLowerCase() || u.abbreviation.toLowerCase() === abbreviation.toLowerCase());
        if (!known) added.push(addUnit(ctx, business, units, name, abbreviation));
      }
      if (!units.some((u) => u.is_default && u.is_active)) {
        const first = units.find((u) => u.is_active);
        if (first) for (const u of units) u.is_default = u === first;
      }
      return ok({ added: added.length });
    },
  },
  {
    method: "POST",
    pattern: "/products/units",
    handler: (ctx) => {
      const { business, units } = unitsOf(ctx);
      const { name, abbreviation } = readTexts(bodyObject(ctx));
      refuseTwin(units, abbreviation, null);
      return ok(answer(addUnit(ctx, business, units, name, abbreviation)), 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/products/units/:id",
    handler: (ctx) => {
      const body = bodyObject(ctx);
      const { units } = unitsOf(ctx);
      const u = findUnit(ctx, ctx.params.id);
      if ("name" in body || "abbreviation" in body) {
        const texts = readTexts(body);
        refuseTwin(units, texts.abbreviation, u.id);
        u.name = texts.name;
        u.abbreviation = texts.abbreviation;
      }
      if (body.is_active === true) u.is_active = true;
      if (body.is_default === true) {
        if (!u.is_active) throw refuse("Turn the unit on before new products start in it.");
        for (const x of units) x.is_default = x.id === u.id;
      }
      return ok(answer(u));
    },
  },
  {
    method: "DELETE",
    pattern: "/products/units/:id",
    handler: (ctx) => {
      const u = findUnit(ctx, ctx.params.id);
      // products keep their short form: a unit is only a label
      u.is_active = false;
      return ok(answer(u));
    },
  },
];
