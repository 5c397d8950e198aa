// The client sites people are put on: each site's clock-in location rule, its
// posts with the shifts and head counts they need, and who stands which post
// shift on which day (the cover).

export type GpsMode = "record" | "require" | "off";

export interface SiteRec {
  id: string;
  business_id: string;
  name: string;
  is_active: boolean;
  customer_id: string | null;
  address: string | null;
  contact_name: string | null;
  contact_phone: string | null;
  supervisor_employee_id: string | null;
  notes: string | null;
  latitude: number | null;
  longitude: number | null;
  radius_m: number;
  gps_mode: GpsMode;
}

export interface PostRec {
  id: string;
  business_id: string;
  site_id: string;
  name: string;
  required_credential_type: string | null;
  instructions: string | null;
  is_active: boolean;
}

export interface PostShiftRec {
  id: string;
  post_id: string;
  label: string;
  start_time: string;
  end_time: string;
  people_required: number;
  // ISO weekday digits, "1" Monday to "7" Sunday
  weekdays: string;
}

// One person on one post shift on one day.
export interface CoverRec {
  id: string;
  business_id: string;
  post_shift_id: string;
  employee_id: string;
  day: string;
}

export interface SiteBook {
  sites: SiteRec[];
  posts: PostRec[];
  shifts: PostShiftRec[];
  cover: CoverRec[];
}

const DAY = 86_400_000;

function site(business_id: string, id: string, name: string, extra: Partial<SiteRec>): SiteRec {
  return {
    id, business_id, name, is_active: true, customer_id: null, address: null, contact_name: null, contact_phone: null, supervisor_employee_id: null, notes: null,
    latitude: null, longitude: null, radius_m: 150, gps_mode: "record", ...extra,
  };
}

export function seedSites(shop: string, cafe: string, now: Date): SiteBook {
  const today = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate());
  const day = (offset: number) => new Date(today + offset * DAY).toISOString().slice(0, 10);
  const sites: SiteRec[] = [
    site(shop, "site-kla-001", "Main shop, Kampala Road", {
      address: "Kampala Road, Kampala", supervisor_employee_id: "emp-kla-001", latitude: 0.3136, longitude: 32.5811, radius_m: 150, gps_mode: "record",
    }),
    site(shop, "site-kla-002", "Nakasero warehouse", {
      customer_id: "cus-kla-002", address: "Plot 14, Nakasero Road", contact_name: "Robert Ssekandi", contact_phone: "+256 782 345 678",
      supervisor_employee_id: "emp-kla-001", notes: "Deliveries only before 10:00.",
    }),
    site(shop, "site-kla-003", "Bweyogerere store", { address: "Bweyogerere, Jinja Road", is_active: false }),
    site(cafe, "site-nbo-001", "Westlands café", {
      address: "Woodvale Grove, Westlands", supervisor_employee_id: "emp-nbo-001", latitude: -1.2676, longitude: 36.8108, radius_m: 100, gps_mode: "require",
    }),
  ];
  const posts: PostRec[] = [
    { id: "post-kla-001", business_id: shop, site_id: "site-kla-001", name: "Shop door", required_credential_type: null, instructions: "Greet every customer; bags stay at the door.", is_active: true },
    { id: "post-kla-002", business_id: shop, site_id: "site-kla-002", name: "Main gate", required_credential_type: "guard_licence", instructions: "Log every vehicle in and out. Patrol the fence hourly.", is_active: true },
    { id: "post-nbo-001", business_id: cafe, site_id: "site-nbo-001", name: "Counter", required_credential_type: null, instructions: null, is_active: true },
  ];
  const shifts: PostShiftRec[] = [
    { id: "psh-kla-001", post_id: "post-kla-001", label: "Day", start_time: "08:00", end_time: "20:00", people_required: 1, weekdays: "1234567" },
    { id: "psh-kla-002", post_id: "post-kla-002", label: "Day", start_time: "06:00", end_time: "18:00", people_required: 2, weekdays: "1234567" },
    { id: "psh-kla-003", post_id: "post-kla-002", label: "Night", start_time: "18:00", end_time: "06:00", people_required: 1, weekdays: "1234567" },
    { id: "psh-nbo-001", post_id: "post-nbo-001", label: "Morning", start_time: "07:00", end_time: "15:00", people_required: 2, weekdays: "1234567" },
    { id: "psh-nbo-002", post_id: "post-nbo-001", label: "Evening", start_time: "15:00", end_time: "22:00", people_required: 1, weekdays: "12345" },
  ];
  let n = 0;
  const on = (business_id: string, post_shift_id: string, employee_id: string, d: string): CoverRec => ({ id: `cov-${++n}`, business_id, post_shift_id, employee_id, day: d });
  const cover: CoverRec[] = [];
  for (const offset of [-1, 0]) {
    cover.push(on(shop, "psh-kla-001", "emp-kla-003", day(offset)));
    cover.push(on(shop, "psh-kla-002", "emp-kla-002", day(offset)));
    cover.push(on(cafe, "psh-nbo-001", "emp-nbo-002", day(offset)));
    cover.push(on(cafe, "psh-nbo-001", "emp-nbo-004", day(offset)));
  }
  return { sites, posts, shifts, cover };
}
