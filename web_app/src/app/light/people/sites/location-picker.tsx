// Where a site is, for clock-ins: the map, the device's own position, a place
// search, pasted coordinates, the radius and what a clock-in away from it means.
import { useEffect, useMemo, useRef, useState } from "react";
import {
  FOUND_ZOOM,
  foundText,
  LOC,
  MODE_CHOICES,
  nothingText,
  openingView,
  pastedPoint,
  pickedText,
  placeTitle,
  positionError,
  readPlaces,
  SEARCH_MIN,
  SEARCH_WAIT_MS,
  searchUrl,
  statusLine,
  type Place,
  type Point,
} from "./location-logic";
import { GEOCODER_URL } from "./map-settings";
import { SiteMap, type MapHandle } from "./site-map";
import { radiusOf, type GpsMode, type SiteForm } from "./sites-logic";

type Patch = Partial<Pick<SiteForm, "latitude" | "longitude" | "radiusText" | "mode" | "address">>;

export function LocationPicker({ form, onChange }: { form: SiteForm; onChange: (patch: Patch) => void }) {
  const start = useMemo(() => openingView(form.latitude, form.longitude), []); // eslint-disable-line react-hooks/exhaustive-deps
  const handle = useRef<MapHandle | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const point: Point | null = form.latitude !== null && form.longitude !== null ? { lat: form.latitude, lng: form.longitude } : null;
  const place = (p: Point | null, text: string | null = null) => {
    onChange({ latitude: p?.lat ?? null, longitude: p?.lng ?? null });
    setMessage(text);
  };

  const here = () => {
    const geo = typeof navigator !== "undefined" ? navigator.geolocation : undefined;
    if (!geo) {
      setMessage(LOC.noService);
      return;
    }
    setMessage(LOC.finding);
    geo.getCurrentPosition(
      (pos) => {
        const p = { lat: pos.coords.latitude, lng: pos.coords.longitude };
        handle.current?.moveTo(p.lat, p.lng, FOUND_ZOOM);
        place(p, foundText(pos.coords.accuracy));
      },
      (err) => setMessage(positionError(err.code)),
      { enableHighAccuracy: true, timeout: 15_000, maximumAge: 0 },
    );
  };

  const [pasted, setPasted] = useState("");
  const usePasted = () => {
    const p = pastedPoint(pasted);
    if (!p) {
      setMessage(LOC.noCoordinates);
      return;
    }
    handle.current?.moveTo(p.lat, p.lng, FOUND_ZOOM);
    place(p);
  };

  return (
    <div className="vek-site-location">
      <SiteMap start={start} point={point} radius={radiusOf(form)} onPick={(p) => place(p)} handleRef={handle} />
      <div className="vek-row">
        <button type="button" onClick={here}>
          {LOC.here}
        </button>
      </div>
      <PlaceSearch
        handle={handle}
        onPick={(p) => {
          handle.current?.moveTo(p.lat, p.lng, FOUND_ZOOM);
          place({ lat: p.lat, lng: p.lng }, pickedText(p));
          if (form.address.trim() === "") onChange({ address: placeTitle(p) });
        }}
      />
      <p className="vek-muted" role="status" aria-label="Location">
        {statusLine(message, point)}
      </p>
      <label className="vek-kit-field vek-site-radius">
        {LOC.within}
        <span className="vek-row">
          <input inputMode="numeric" value={form.radiusText} onChange={(e) => onChange({ radiusText: e.target.value.replace(/\D/g, "") })} />
          {LOC.metres}
        </span>
      </label>
      <fieldset className="vek-site-modes">
        <legend>{LOC.clockIns}</legend>
        {MODE_CHOICES.map((m) => (
          <label key={m.value}>
            <input type="radio" name="gps-mode" checked={form.mode === m.value} onChange={() => onChange({ mode: m.value as GpsMode })} /> {m.label}
          </label>
        ))}
      </fieldset>
      {form.mode === "require" ? <p className="vek-muted">{LOC.requireNote}</p> : null}
      <div className="vek-row vek-site-paste">
        <input aria-label={LOC.paste} placeholder={LOC.paste} value={pasted} onChange={(e) => setPasted(e.target.value)} />
        <button type="button" onClick={usePasted} disabled={pasted.trim() === ""}>
          {LOC.useIt}
        </button>
        <button type="button" onClick={() => place(null)} disabled={!point}>
          {LOC.clear}
        </button>
      </div>
    </div>
  );
}

// The place search: suggestions from 3 characters, a moment after the last
// key; a newer search cancels the one before it.
function PlaceSearch({ handle, onPick }: { handle: { current: MapHandle | null }; onPick: (p: Place) => void }) {
  const [q, setQ] = useState("");
  const [onlyArea, setOnlyArea] = useState(false);
  const [places, setPlaces] = useState<Place[] | null>(null);
  const [note, setNote] = useState<string | null>(null);
  const [at, setAt] = useState(0);
  const [open, setOpen] = useState(false);
  const asking = useRef<AbortController | null>(null);

  useEffect(() => {
    const typed = q.trim();
    if (typed.length < SEARCH_MIN) {
      asking.current?.abort();
      return;
    }
    const timer = setTimeout(() => {
      asking.current?.abort();
      const ask = new AbortController();
      asking.current = ask;
      const view = handle.current?.view() ?? { ...openingView(null, null), bounds: null };
      fetch(searchUrl(GEOCODER_URL, typed, view, onlyArea), { signal: ask.signal })
        .then((r) => (r.ok ? r.json() : Promise.reject(new Error(String(r.status)))))
        .then((answer: unknown) => {
          if (ask.signal.aborted) return;
          const found = readPlaces(answer);
          setPlaces(found);
          setAt(0);
          setOpen(true);
          setNote(found.length === 0 ? nothingText(onlyArea) : null);
        })
        .catch(() => {
          if (ask.signal.aborted) return;
          setPlaces([]);
          setNote(LOC.searchDown);
        });
    }, SEARCH_WAIT_MS);
    return () => clearTimeout(timer);
  }, [q, onlyArea, handle]);
  useEffect(() => () => asking.current?.abort(), []);

  const choose = (p: Place) => {
    setOpen(false);
    setPlaces(null);
    onPick(p);
  };
  const searching = q.trim().length >= SEARCH_MIN;
  const list = searching && open && places && places.length > 0 ? places : null;
  return (
    <div className="vek-site-search">
      <input
        type="search"
        aria-label={LOC.search}
        placeholder={LOC.search}
        value={q}
        role="combobox"
        aria-expanded={list !== null}
        aria-controls="vek-site-places"
        onChange={(e) => {
          setQ(e.target.value);
          setOpen(true);
        }}
        onKeyDown={(e) => {
          if (!list) return;
          if (e.key === "ArrowDown" || e.key === "ArrowUp") {
            e.preventDefault();
            setAt((i) => (i + (e.key === "ArrowDown" ? 1 : list.length - 1)) % list.length);
          } else if (e.key === "Enter") {
            e.preventDefault();
            const p = list[at];
            if (p) choose(p);
          } else if (e.key === "Escape") {
            e.preventDefault();
            setOpen(false);
          }
        }}
      />
      <label className="vek-site-area">
        <input type="checkbox" checked={onlyArea} onChange={(e) => setOnlyArea(e.target.checked)} /> {LOC.onlyArea}
      </label>
      {list ? (
        <ul id="vek-site-places" role="listbox" aria-label="Places" className="vek-site-places">
          {list.map((p, i) => (
            <li key={p.key} role="option" aria-selected={i === at} onMouseDown={(e) => e.preventDefault()} onClick={() => choose(p)}>
              <strong>{p.name}</strong>
              {p.area ? <span className="vek-muted"> {p.area}</span> : null}
              {p.kind ? <span className="vek-muted vek-site-kind"> {p.kind}</span> : null}
            </li>
          ))}
        </ul>
      ) : null}
      {searching && note ? <p className="vek-muted">{note}</p> : null}
    </div>
  );
}
