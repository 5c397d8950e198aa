// The till history the fleet report reads beside the till's own sales: the
// sales rung up at each business's tills over the last three months, and the
// cash counted when those shifts closed. Newer sales from the till itself
// join them in the report.

export interface PastSale {
  business_id: string;
  occurred_at: string;
  money_location_id: string;
  user_id: string;
  operator_name: string;
  total_minor: number;
  returned: boolean;
  voided: boolean;
}

export interface PastShiftClose {
  business_id: string;
  closed_at: string;
  money_location_id: string;
  variance_minor: number;
}

export interface FleetHistory {
  sales: PastSale[];
  closes: PastShiftClose[];
}

const DAY = 86_400_000;

interface Cashier {
  user_id: string;
  name: string;
  till: string;
  perDay: number;
  // One in `returnEvery` sales comes back; one in `voidEvery` is voided.
  returnEvery: number;
  voidEvery: number;
}

const SHOP: Cashier[] = [
  { user_id: "emp-kla-001", name: "Sarah Nakato", till: "loc-kla-cash", perDay: 3, returnEvery: 40, voidEvery: 60 },
  { user_id: "emp-kla-003", name: "Ruth Namubiru", till: "loc-kla-cash", perDay: 4, returnEvery: 45, voidEvery: 0 },
  // Many returns on one person's sales: the pattern the report points at.
  { user_id: "emp-kla-006", name: "Brian Wasswa", till: "loc-kla-momo", perDay: 2, returnEvery: 5, voidEvery: 8 },
];

const CAFE: Cashier[] = [
  { user_id: "emp-nbo-002", name: "Otieno Ochieng", till: "loc-nbo-cash", perDay: 5, returnEvery: 0, voidEvery: 50 },
  { user_id: "emp-nbo-005", name: "Fatuma Hassan", till: "loc-nbo-mpesa", perDay: 3, returnEvery: 60, voidEvery: 0 },
];

function salesOf(business_id: string, cashiers: Cashier[], unit: number, now: Date): PastSale[] {
  const out: PastSale[] = [];
  for (let day = 1; day <= 85; day++) {
    for (const c of cashiers) {
      for (let k = 0; k < c.perDay; k++) {
        const n = day * 10 + k;
        out.push({
          business_id,
          occurred_at: new Date(now.getTime() - day * DAY + (9 + k) * 3_600_000).toISOString(),
          money_location_id: c.till,
          user_id: c.user_id,
          operator_name: c.name,
          total_minor: unit * (3 + ((n * 7) % 11)),
          returned: c.returnEvery > 0 && n % c.returnEvery === 0,
          voided: c.voidEvery > 0 && n % c.voidEvery === 1,
        });
      }
    }
  }
  return out;
}

// One close a week per till; the shop's drawer ran short twice.
function closesOf(business_id: string, tills: string[], variances: number[], now: Date): PastShiftClose[] {
  const out: PastShiftClose[] = [];
  for (let week = 0; week < 12; week++) {
    tills.forEach((till, i) => {
      out.push({
        business_id,
        closed_at: new Date(now.getTime() - (week * 7 + 2) * DAY).toISOString(),
        money_location_id: till,
        variance_minor: variances[(week + i) % variances.length]!,
      });
    });
  }
  return out;
}

export function seedFleetHistory(shop: string, cafe: string, now: Date): FleetHistory {
  return {
    sales: [...salesOf(shop, SHOP, 1_000, now), ...salesOf(cafe, CAFE, 5_000, now)],
    closes: [
      ...closesOf(shop, ["loc-kla-cash"], [0, -2_000, 0, 500, 0, -5_000], now),
      ...closesOf(cafe, ["loc-nbo-cash"], [0, 0, 1_000], now),
    ],
  };
}
