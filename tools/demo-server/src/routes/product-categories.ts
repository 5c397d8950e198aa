// The catalogue's categories: two levels (groups and their subcategories), the
// one new products start on, and turning one off the product editor's picker.
// A rename reaches the products filed under the old name.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import type { CategoryKind, ProductCategory } from "../seed-product-setup.js";
import { nextId } from "../state.js";
import { activeBusiness } from "./common.js";

const refuse = (message: string) => new ApiFail(422, message);
const NAME_MAX = 60;

function answer(c: ProductCategory) {
  const { business_id: _b, ...rest } = c;
  return rest;
}

function categoriesOf(ctx: Context): ProductCategory[] {
  const business = activeBusiness(ctx);
  return ctx.state.productSetup.categories.filter((c) => c.business_id === business.id);
}

function findCategory(ctx: Context, id: string | undefined): ProductCategory {
  const c = categoriesOf(ctx).find((x) => x.id === id);
  if (!c) throw notFound("Category");
  return c;
}

function readName(body: Record<string, unknown>): string {
  const name = typeof body.name === "string" ? body.name.trim() : "";
  if (!name) throw refuse("Give the category a name.");
  if (Array.from(name).length > NAME_MAX) throw refuse(`Keep the name to ${NAME_MAX} characters.`);
  return name;
}

function readKind(v: unknown): CategoryKind {
  if (v === "goods" || v === "service") return v;
  throw refuse("A category holds goods or a service.");
}

function readIcon(v: unknown): string {
  if (typeof v !== "string" || !v.trim() || Array.from(v).length > 8) throw refuse("Choose an icon for the category.");
  return v;
}

function refuseTwin(all: ProductCategory[], name: string, parentId: string | null, self: string | null): void {
  const twin = all.find((c) => c.id !== self && c.parent_id === parentId && c.name.toLowerCase() === name.toLowerCase());
  if (twin) throw refuse(`There is already a category called ${twin.name} here.`);
}

export const productCategoryRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/products/categories",
    handler: (ctx) => ok(categoriesOf(ctx).map(answer)),
  },
  {
    method: "POST",
    pattern: "/products/categories/default",
    handler: (ctx) => {
      const body = bodyObject(ctx);
      const all = categoriesOf(ctx);
      const id = body.category_id;
      if (id !== null && typeof id !== "string") throw refuse("Choose a category, or none.");
      const chosen = id === null ? null : findCategory(ctx, id);
      if (chosen && !chosen.is_active) throw refuse("Turn the category on before new products start on it.");
      for (const c of all) c.is_default = chosen !== null && c.id === chosen.id;
      return ok({ category_id: chosen?.id ?? null });
    },
  },
  {
    method: "POST",
    pattern: "/products/categories",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const all = categoriesOf(ctx);
      const name = readName(body);
      const parentId = body.parent_id ?? null;
      if (parentId !== null && typeof parentId !== "string") throw refuse("Choose the group this belongs to.");
      const parent = parentId === null ? null : findCategory(ctx, parentId);
      if (parent && parent.parent_id !== null) throw refuse("A subcategory cannot have subcategories of its own.");
      refuseTwin(all, name, parent?.id ?? null, null);
      // a subcategory takes its group's kind, whatever was sent
      const kind = parent ? parent.kind : readKind(body.kind ?? "goods");
      const siblings = all.filter((c) => c.parent_id === (parent?.id ?? null));
      const made: ProductCategory = {
        id: nextId(ctx.state, `pcat-${business.id}`),
        business_id: business.id,
        name,
        parent_id: parent?.id ?? null,
        sort_order: siblings.reduce((m, c) => Math.max(m, c.sort_order + 1), 0),
        is_active: true,
        is_default: false,
        kind,
        icon_emoji: readIcon(body.icon_emoji ?? parent?.icon_emoji ?? "📦"),
      };
      ctx.state.productSetup.categories.push(made);
      return ok(answer(made), 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/products/categories/:id",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const c = findCategory(ctx, ctx.params.id);
      const all = categoriesOf(ctx);
      if ("is_active" in body) {
        if (typeof body.is_active !== "boolean") throw refuse("Say whether the category is on or off.");
        c.is_active = body.is_active;
      }
      if ("name" in body) {
        const name = readName(body);
        refuseTwin(all, name, c.parent_id, c.id);
        // products filed under the old name follow the rename
        for (const p of ctx.state.products) if (p.business_id === business.id && p.category_name === c.name) p.category_name = name;
        c.name = name;
      }
      if ("icon_emoji" in body) c.icon_emoji = readIcon(body.icon_emoji);
      if ("kind" in body && body.kind !== undefined) {
        if (c.parent_id !== null) throw refuse("A subcategory takes its group's kind. Change the group to change this.");
        const kind = readKind(body.kind);
        // subcategories follow their group; products already filed keep what they are
        c.kind = kind;
        for (const s of all) if (s.parent_id === c.id) s.kind = kind;
      }
      return ok(answer(c));
    },
  },
];

