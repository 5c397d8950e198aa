// The till's product side: the search field with its quantity badge, the view
// switch, quick keys, category chips and the product tiles or rows. Only the
// first results are drawn, so a large catalog costs one filter pass a keystroke.
import { memo, useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { afterPaint } from "../../shared/after-paint";
import { moveAmongProducts } from "../till-keys";
import { productMenu } from "../line-editor";
import { faceInk, productInitials, productTint, imageAddress } from "../product-face";
import type { Product } from "../records";
import { categoryChips, emptyResultsText, qtyBadge, splitPrefix } from "../scan-prefix";
import { stockLabel } from "../stock-rules";
import { isWeighed, type Ticket } from "../ticket";
import { weighedQtyText } from "../weighed";
import { listRowDetail, onTicketText, tilePrice } from "../ticket-panel";
import { tillFormats as F } from "../till-formats";
import { ContextMenu, type MenuAt } from "./context-menu";
import { useLatest } from "../../shared/use-latest";

// Tiles drawn for a list; typing narrows the rest.
export const SHOWN_RESULTS = 60;
// About a screenful: the results drawn while the cashier types; the others of
// the first SHOWN_RESULTS once typing has paused for RESULTS_PAUSE_MS.
export const FIRST_DRAWN = 24;
export const RESULTS_PAUSE_MS = 200;

// How many search results to draw now: FIRST_DRAWN until `list` has stayed for
// a pause, then SHOWN_RESULTS.
function useDrawnCount(list: readonly Product[]): number {
  const [full, setFull] = useState<readonly Product[] | null>(null);
  useEffect(() => {
    const timer = window.setTimeout(() => setFull(list), RESULTS_PAUSE_MS);
    return () => window.clearTimeout(timer);
  }, [list]);
  return full === list ? SHOWN_RESULTS : FIRST_DRAWN;
}

export const SEARCH_PLACEHOLDER = "Search or scan…   3* then scan sells three   (F2)";

export interface ProductPanelProps {
  products: readonly Product[];
  // The category's products with no search term: the page shown when the box is empty.
  page: readonly Product[];
  filtered: readonly Product[];
  ticket: Ticket;
  search: string;
  onSearch: (text: string) => void;
  onSearchKey: (e: React.KeyboardEvent<HTMLInputElement>) => void;
  searchRef: RefObject<HTMLInputElement | null>;
  category: string | null;
  onCategory: (category: string | null) => void;
  view: "grid" | "list";
  onView: (view: "grid" | "list") => void;
  quickKeys: readonly Product[];
  serverUrl: string;
  // Adds with the current prefix quantity, or `qty` from the menu.
  onPick: (product: Product, qty?: number) => void;
}

// The search box's ref is taken apart from the other props: it is handed to the
// input, never read while drawing.
export function ProductPanel({ searchRef, products, ...p }: ProductPanelProps) {
  const { qty, term } = splitPrefix(p.search);
  const badge = qtyBadge(qty);
  const chips = useMemo(() => categoryChips(products), [products]);
  const searching = term.trim() !== "";
  // The results of the last term typed. When the box empties (a scan's line
  // added), they stay one more frame and the page of tiles comes back after
  // it: the ticket line is drawn first, the page (most of a frame's work) next.
  const typed = term.trim();
  const [held, setHeld] = useState({ list: p.filtered, term: typed });
  if (searching && (held.list !== p.filtered || held.term !== typed)) setHeld({ list: p.filtered, term: typed });
  const [pageDue, setPageDue] = useState(!searching);
  if (searching && pageDue) setPageDue(false);
  useEffect(() => {
    if (searching) return;
    return afterPaint(() => setPageDue(true));
  }, [searching]);
  const results = searching ? { list: p.filtered, term: typed } : !pageDue ? held : null;
  const resultsDrawn = useDrawnCount(results ? results.list : p.page);
  const shown = results ? results.list.slice(0, resultsDrawn) : p.page.slice(0, SHOWN_RESULTS);
  const onTicket = new Map<string, number>();
  for (const line of p.ticket.lines) onTicket.set(line.product.id, (onTicket.get(line.product.id) ?? 0) + line.qty);
  const listRef = useRef<HTMLDivElement>(null);
  const [menu, setMenu] = useState<MenuAt | null>(null);
  // Items get stable callbacks that read the latest ones, so an unchanged tile
  // is not drawn again on a keystroke.

  const items = () => Array.from(listRef.current?.querySelectorAll<HTMLButtonElement>("[data-product]") ?? []);
  const perRow = () => {
    const all = items();
    const top = all[0]?.offsetTop;
    return Math.max(1, all.filter((el) => el.offsetTop === top).length);
  };
  const onTileKey = (e: React.KeyboardEvent, index: number) => {
    if (!e.key.startsWith("Arrow")) return;
    e.preventDefault();
    const next = moveAmongProducts(index, e.key, shown.length, perRow(), p.view);
    if (next === "search") searchRef.current?.focus();
    else items()[next]?.focus();
  };
  const openMenu = (e: React.MouseEvent, product: Product) => {
    e.preventDefault();
    const labels = productMenu(product);
    const run = (label: string) => {
      if (label === "Copy name") void navigator.clipboard?.writeText(product.name).catch(() => undefined);
      else if (label === "Weigh and add" || label === "Add one") p.onPick(product, 1);
      else p.onPick(product, Number(label.slice(4)));
    };
    setMenu({
      x: e.clientX,
      y: e.clientY,
      title: product.name,
      items: labels.map((item) => ({
        label: item.label,
        hint: item.label === "Add one" ? "Enter" : item.label.startsWith("Add ") ? `${item.label.slice(4)}*` : undefined,
        run: () => run(item.label),
      })),
    });
  };

  const latest = useLatest({ pick: p.onPick, key: onTileKey, menu: openMenu });
  const stable = useMemo(
    () => ({
      pick: (product: Product) => latest.current.pick(product),
      key: (e: React.KeyboardEvent, i: number) => latest.current.key(e, i),
      menu: (e: React.MouseEvent, product: Product) => latest.current.menu(e, product),
    }),
    [latest],
  );
  // The list the arrow keys move in (`listRef`) is the one on show.
  const tiles = (from: readonly Product[], count: number, term: string, listed: boolean) => {
    const drawn = from.slice(0, count);
    const more = from.length - Math.min(from.length, SHOWN_RESULTS);
    return (
      <>
        {drawn.length === 0 ? (
          <p className="till-empty">{emptyResultsText(term, products.length)}</p>
        ) : (
          <div ref={listed ? listRef : undefined} className={p.view === "grid" ? "till-tiles" : "till-list"}>
            {drawn.map((product, i) => {
              const stock = stockLabel(p.ticket, product);
              return (
                <ProductItem
                  key={product.id}
                  index={i}
                  product={product}
                  view={p.view}
                  onTicket={onTicket.get(product.id) ?? 0}
                  stockText={stock?.text ?? null}
                  out={stock?.out ?? false}
                  serverUrl={p.serverUrl}
                  onPick={stable.pick}
                  onKey={stable.key}
                  onMenu={stable.menu}
                />
              );
            })}
          </div>
        )}
        {more > 0 && <p className="till-muted till-small">{`${more} more: type to narrow the list.`}</p>}
      </>
    );
  };
  return (
    <section className="till-products">
      <div className="till-search-row">
        <div className="till-search">
          <input
            ref={searchRef}
            // The frame recognises the till's scan box by this mark.
            data-till-scan=""
            className="till-input till-big"
            aria-label="Search or scan"
            placeholder={SEARCH_PLACEHOLDER}
            autoFocus
            value={p.search}
            onChange={(e) => p.onSearch(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "ArrowDown") {
                e.preventDefault();
                items()[0]?.focus();
                return;
              }
              p.onSearchKey(e);
            }}
          />
          {badge && <span className="till-badge">{badge}</span>}
        </div>
        <div className="till-switch" role="group" aria-label="View">
          <button type="button" aria-pressed={p.view === "grid"} onClick={() => p.onView("grid")}>
            Tiles
          </button>
          <button type="button" aria-pressed={p.view === "list"} onClick={() => p.onView("list")}>
            List
          </button>
        </div>
      </div>
      {/* Hidden while a term is typed, its room kept: the tiles below stay
          where they are when the box empties after a scan. */}
      {p.quickKeys.length > 0 && (
        <div className={results ? "till-quick till-hidden" : "till-quick"} aria-hidden={results ? true : undefined} inert={!!results}>
          <span className="till-muted">Quick keys</span>
          {p.quickKeys.map((product, i) => (
            <button key={product.id} type="button" className="till-chip" title={`Ctrl ${i + 1}`} onClick={() => p.onPick(product)}>
              <b>{i + 1}</b> {product.name}
            </button>
          ))}
        </div>
      )}
      {chips.length > 0 && (
        <div className="till-chips">
          {chips.map((chip) => (
            <button
              key={chip.label}
              type="button"
              className="till-chip"
              aria-pressed={p.category === chip.category}
              onClick={() => p.onCategory(p.category === chip.category || chip.category === null ? null : chip.category)}
            >
              {chip.label}
            </button>
          ))}
        </div>
      )}
      {/* The page for an empty box stays built (hidden, its layout kept) while
          a search shows its results, so clearing the box after each scan
          shows it again without making, styling and laying out its tiles anew. */}
      <div>
        <div className={results ? "till-page till-kept" : "till-page"} aria-hidden={results ? true : undefined} inert={!!results}>
          {tiles(p.page, SHOWN_RESULTS, "", !results)}
        </div>
        {results && <div className="till-page">{tiles(results.list, resultsDrawn, results.term, true)}</div>}
      </div>
      {menu && <ContextMenu menu={menu} onClose={() => setMenu(null)} />}
    </section>
  );
}

interface ItemProps {
  index: number;
  product: Product;
  view: "grid" | "list";
  onTicket: number;
  stockText: string | null;
  out: boolean;
  serverUrl: string;
  onPick: (product: Product) => void;
  onKey: (e: React.KeyboardEvent, index: number) => void;
  onMenu: (e: React.MouseEvent, product: Product) => void;
}

const ProductItem = memo(function ProductItem({ index, product, view, onTicket, stockText, out, serverUrl, onPick, onKey, onMenu }: ItemProps) {
  const [broken, setBroken] = useState(false);
  const image = broken ? null : imageAddress(product.image_thumb_url, serverUrl);
  const face =
    image && view === "grid" ? (
      <img className="till-face" src={image} alt="" onError={() => setBroken(true)} />
    ) : (
      <span className="till-face" style={{ background: productTint(product), color: faceInk(productTint(product)) }}>
        {productInitials(product.name)}
      </span>
    );
  const price = tilePrice(product, F.formatAmount);
  return (
    <button
      type="button"
      data-product={product.id}
      className={view === "grid" ? "till-tile" : "till-rowitem"}
      disabled={out}
      onClick={() => onPick(product)}
      onKeyDown={(e) => {
        if (e.key === "Enter") {
          e.preventDefault();
          onPick(product);
        } else onKey(e, index);
      }}
      onContextMenu={(e) => onMenu(e, product)}
    >
      {face}
      {view === "grid" && onTicket > 0 && <span className="till-badge">{isWeighed(product) ? weighedQtyText(onTicket, product) : onTicket}</span>}
      <span className="till-name">{product.name}</span>
      {view === "list" && <span className="till-muted">{listRowDetail(product)}</span>}
      {view === "list" && onTicket > 0 && <span className="till-muted">{onTicketText(onTicket)}</span>}
      {stockText && <span className={out ? "till-danger" : "till-muted"}>{stockText}</span>}
      <span className="till-price">{price}</span>
    </button>
  );
});
