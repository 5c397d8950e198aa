// Who worked and who is rostered: attendance records (one per person a day)
// and shift schedules. Leave, corrections and swaps are the people area's own
// records (seed-people-today.ts); these are read beside them.

export type AttendanceStatus = "present" | "remote" | "absent" | "late" | "half_day" | "leave";
export const ATTENDANCE_STATUSES: readonly AttendanceStatus[] = ["present", "remote", "absent", "late", "half_day", "leave"];

export interface AttendanceRecord {
  id: string;
  business_id: string;
  employee_id: string;
  // the calendar date the record is for, YYYY-MM-DD
  date: string;
  status: AttendanceStatus;
  check_in_place: "on_site" | "away" | "no_location" | null;
  check_in_distance_m: number | null;
  sent_later: boolean;
  has_check_in_photo: boolean;
  note: string | null;
}

export interface ShiftSchedule {
  id: string;
  business_id: string;
  employee_id: string;
  // the local date and time as sent ("2026-03-18T08:00:00")
  shift_date: string;
  start_at: string;
  end_at: string;
  shift_label: string;
  location_label: string | null;
  status: string;
  note: string | null;
}

export interface RotaBook {
  attendance: AttendanceRecord[];
  shifts: ShiftSchedule[];
  // the shift a swap asks about, by swap id
  swapShifts: Record<string, string>;
}

const DAY = 86_400_000;
const dayOf = (t: number) => new Date(t).toISOString().slice(0, 10);

// The people rostered and marked in each business.
const SHOP_PEOPLE = ["emp-kla-001", "emp-kla-002", "emp-kla-003", "emp-kla-004", "emp-kla-005", "emp-kla-006"];
const CAFE_PEOPLE = ["emp-nbo-001", "emp-nbo-002", "emp-nbo-003", "emp-nbo-004", "emp-nbo-005"];
// Marked in today before the owner looks (the Today page's "in" count).
const IN_TODAY = ["emp-kla-001", "emp-kla-002", "emp-kla-003", "emp-kla-006", "emp-nbo-001", "emp-nbo-002", "emp-nbo-004"];

export function seedRota(shopId: string, cafeId: string, now: Date, extraShopStaff = 0): RotaBook {
  const today = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate());
  const monday = today - ((new Date(today).getUTCDay() + 6) % 7) * DAY;
  const shop = [...SHOP_PEOPLE, ...Array.from({ length: extraShopStaff }, (_, i) => `emp-bench-${i}`)];
  const groups: Array<[string, string[], string]> = [
    [shopId, shop, "Main shop"],
    [cafeId, CAFE_PEOPLE, "Westlands café"],
  ];
  const attendance: AttendanceRecord[] = [];
  const shifts: ShiftSchedule[] = [];
  let a = 0;
  let s = 0;
  for (const [business, people, place] of groups) {
    people.forEach((employee, i) => {
      // the last 30 days before today, Sundays off; a few late or absent days
      for (let back = 30; back >= 1; back--) {
        const t = today - back * DAY;
        if (new Date(t).getUTCDay() === 0) continue;
        const pick = (i * 7 + back) % 23;
        const status: AttendanceStatus = pick === 0 ? "absent" : pick === 5 ? "late" : pick === 11 ? "half_day" : "present";
        const away = status === "late" && i % 2 === 0;
        attendance.push({
          id: `att-${++a}`, business_id: business, employee_id: employee, date: dayOf(t), status,
          check_in_place: status === "absent" ? null : away ? "away" : "on_site", check_in_distance_m: away ? 412.6 : null,
          sent_later: pick === 17, has_check_in_photo: i === 1 && back === 1, note: null,
        });
      }
      if (IN_TODAY.includes(employee)) {
        attendance.push({ id: `att-${++a}`, business_id: business, employee_id: employee, date: dayOf(today), status: "present", check_in_place: "on_site", check_in_distance_m: null, sent_later: false, has_check_in_photo: false, note: null });
      }
      // this week and next, Monday to Saturday; the early and late turns alternate
      for (let d = 0; d < 13; d++) {
        if (d === 6) continue;
        const date = dayOf(monday + d * DAY);
        const early = (i + d) % 2 === 0;
        const [from, until] = early ? ["08:00", "17:00"] : ["11:00", "20:00"];
        shifts.push({
          id: `shf-${++s}`, business_id: business, employee_id: employee, shift_date: `${date}T08:00:00`, start_at: `${date}T${from}:00`, end_at: `${date}T${until}:00`,
          shift_label: early ? "Morning" : "Late", location_label: place, status: "scheduled", note: null,
        });
      }
    });
  }
  // Brian's Saturday shift is the one his swap asks about.
  const saturday = dayOf(monday + 5 * DAY);
  const brian = shifts.find((x) => x.employee_id === "emp-kla-006" && x.shift_date.startsWith(saturday));
  return { attendance, shifts, swapShifts: brian ? { "sw-kla-001": brian.id } : {} };
}

// Who was marked in on a day (present, late or half a day).
export function markedIn(book: RotaBook, businessId: string, date: string): string[] {
  return book.attendance.filter((r) => r.business_id === businessId && r.date === date && (r.status === "present" || r.status === "late" || r.status === "half_day")).map((r) => r.employee_id);
}
