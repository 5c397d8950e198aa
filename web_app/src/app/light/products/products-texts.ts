// The products page's own words: the sheet, its menus, the editor and the refusals.

export const PAGE = {
  title: "Products",
  loading: "Loading…",
  nothing: "Nothing to show.",
  loadWhat: "your products",
  newProduct: "New product",
  restock: "Restock advice",
  exportCsv: "Export CSV",
  categories: "Categories",
  units: "Units",
  search: "Search products",
  searchPlaceholder: "Search name, SKU, barcode",
  allCategories: "All categories",
  allBranches: "All branches",
  branch: "Branch",
  category: "Category",
  noProducts: "No products yet. Paste a sheet of them here, or use Import for a CSV or Excel file.",
  noMatch: "Nothing matches that filter.",
  notInCatalogue: "That product is no longer in the catalogue.",
  stockAtCost: "Stock at cost",
  stockAtCostAt: (branch: string) => `Stock at cost, ${branch}`,
  currencyTitle: (n: number, currency: string) => `${n} priced in ${currency}`,
} as const;

export const LINKS = {
  categories: "/light/products/categories",
  units: "/light/products/units",
  sell: "/light/sell",
  transaction: (id: string) => `/light/transactions/${encodeURIComponent(id)}`,
} as const;

export const ASK = {
  restock: "What should I restock this week? Look at what is low or out, what sells, and the margins.",
  selling: (name: string) => `How is ${name} selling? Units, money and margin this month and last, stock left and whether I should restock.`,
} as const;

export const FILTERS = {
  all: "All",
  low: "Low stock",
  out: "Out of stock",
  tracked: "Stock tracked",
  services: "Services",
  expiring: "Expiring or expired",
  no_ura: "No URA code",
} as const;

export const COLUMNS = {
  name: "Product",
  sku: "SKU",
  barcode: "Barcode",
  category: "Category",
  price: (currency: string) => `Price (${currency})`,
  cost: "Cost",
  costHint: "Leave empty to remove a cost",
  margin: "Margin",
  marginHint: "Worked out from price and cost",
  track: "Track",
  trackHint: "yes or no",
  stock: "Stock",
  stockAt: (branch: string) => `At ${branch}`,
  stockHint: "Typing a count records a stock correction, not an overwrite",
  stockHintAt: (branch: string) => `Typing a count corrects the stock held at ${branch}`,
  expiry: "Expiry",
  expiryHint: "The soonest expiry the till sells from. Right-click a product for its lots.",
  where: "Where",
  whereHint: "Stock in each branch — pick a branch above to count one",
  reorder: "Reorder at",
  status: "Status",
  ura: "URA code",
  uraHint: "URA commodity code — eight digits",
  noCode: "No code",
  noLots: "No lots yet",
  someExpired: (label: string) => `Some expired · ${label}`,
} as const;

export const STATUS_TEXT = { untracked: "Not tracked", out: "Out", low: "Low", ok: "In stock" } as const;

export const ROW_MENU = {
  edit: "Edit details",
  lots: "Lots & expiry…",
  trackLots: "Track lots & expiry…",
  sell: "Sell at the till",
  selling: "How is it selling?",
  only: (category: string) => `Only ${category}`,
  copyName: "Copy name",
  copySku: "Copy SKU",
  copyBarcode: "Copy barcode",
} as const;

export const SAVE = {
  couldNotSave: "Could not save",
  stockNotAdjusted: "Stock not adjusted",
  notAdded: "not added",
  sheetNote: "Counted in the products sheet",
  sheetNoteAt: (branch: string) => `Counted at ${branch} in the products sheet`,
  manyPlacesAt: (name: string, n: number, branch: string) => `${name} is kept in ${n} places at ${branch} — count it in the product, place by place`,
  manyPlaces: (name: string, n: number) => `${name} is kept in ${n} places — pick a branch above, or count it in the product`,
  branchPlaces: (branch: string, n: number) => `${branch} has ${n === 0 ? "no" : n} stock places — add the stock from the product`,
} as const;

export const CSV_HEADER = (branch: string | null) =>
  ["Name", "SKU", "Barcode", "Category", "Currency", "Price", "Cost", "Tracked", branch ? `Stock at ${branch}` : "Stock", "Reorder at"] as const;
