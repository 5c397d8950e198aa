// Time: the rules that turn attendance into hours and overtime, the weeks an
// owner approved or turned down, and the kiosks staff clock in at.

export interface TimeRules {
  business_id: string;
  hours_per_day: number;
  weekly_hours: number;
  overtime_basis: "day" | "week";
  overtime_rate: number;
  premium_rate: number;
  grace_minutes: number;
  selfie: "off" | "optional" | "required";
}

export interface SavedWeek {
  business_id: string;
  employee_id: string;
  // the week's Monday, YYYY-MM-DD
  week: string;
  status: "approved" | "rejected";
  note: string | null;
  overtime_amount_minor: number;
}

export interface Kiosk {
  id: string;
  business_id: string;
  name: string;
  require_photo: boolean;
  // only a digest of the link's secret is kept
  secret_digest: string;
  revoked_at: string | null;
  last_seen_at: string | null;
}

export interface KioskPin {
  business_id: string;
  employee_id: string;
  salt: string;
  digest: string;
}

export interface TimeBook {
  rules: TimeRules[];
  weeks: SavedWeek[];
  kiosks: Kiosk[];
  pins: KioskPin[];
}

const rules = (business_id: string, weekly_hours: number): TimeRules => ({
  business_id, hours_per_day: 8, weekly_hours, overtime_basis: "day", overtime_rate: 1.5, premium_rate: 2, grace_minutes: 10, selfie: "optional",
});

export function seedTime(shopId: string, cafeId: string, now: Date): TimeBook {
  return {
    rules: [rules(shopId, 48), rules(cafeId, 45)],
    weeks: [],
    kiosks: [
      { id: "ksk-kla-001", business_id: shopId, name: "Main gate", require_photo: true, secret_digest: "seeded", revoked_at: null, last_seen_at: new Date(now.getTime() - 3 * 3600_000).toISOString() },
      { id: "ksk-nbo-001", business_id: cafeId, name: "Kitchen door", require_photo: false, secret_digest: "seeded", revoked_at: null, last_seen_at: null },
    ],
    pins: [],
  };
}
