// Each demo business's tax profile, how each of its categories is taxed, and
// the returns it has prepared or filed through the demo.

export interface TaxProfile {
  sales_tax_name: string;
  sales_tax_rate: number;
  withholding_enabled: boolean;
  withholding_rate: number;
  filing_frequency: string;
}

export interface Treatment {
  treatment: "standard" | "zero_rated" | "exempt" | "out_of_scope";
  rate: number;
}

export interface TaxFiling {
  id: string;
  business_id: string;
  range_key: string;
  range_label: string;
  status: "prepared" | "filed" | "reopened";
  filing_reference: string | null;
  note: string | null;
  currency: string;
  summary: { estimated_total_due_minor: number };
  created_at: string;
}

export interface TaxBook {
  profiles: Record<string, TaxProfile>;
  // category code → treatment; a category missing here is not covered
  treatments: Record<string, Record<string, Treatment>>;
  filings: TaxFiling[];
}

const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];

// "July – September 2026": the calendar quarter before `now`.
export function lastQuarterLabel(now: Date): string {
  const q = Math.floor(now.getUTCMonth() / 3);
  const year = q === 0 ? now.getUTCFullYear() - 1 : now.getUTCFullYear();
  const first = ((q + 3) % 4) * 3;
  return `${MONTHS[first]} – ${MONTHS[first + 2]} ${year}`;
}

export function seedTax(shop: string, cafe: string, now: Date): TaxBook {
  const std = (rate: number): Treatment => ({ treatment: "standard", rate });
  const exempt: Treatment = { treatment: "exempt", rate: 0 };
  const outside: Treatment = { treatment: "out_of_scope", rate: 0 };
  return {
    profiles: {
      [shop]: { sales_tax_name: "VAT", sales_tax_rate: 18, withholding_enabled: true, withholding_rate: 6, filing_frequency: "monthly" },
      [cafe]: { sales_tax_name: "VAT", sales_tax_rate: 16, withholding_enabled: false, withholding_rate: 0, filing_frequency: "monthly" },
    },
    treatments: {
      [shop]: {
        sales: std(18), services: std(18), other_income: exempt, stock: std(18), transport: { treatment: "zero_rated", rate: 0 },
        rent: exempt, utilities: std(18), wages: outside,
      },
      [cafe]: { sales: std(16), services: std(16), stock: std(16), rent: exempt, utilities: std(16), wages: outside },
    },
    filings: [
      {
        id: "taxf-kla-0001",
        business_id: shop,
        range_key: "quarter",
        range_label: lastQuarterLabel(now),
        status: "filed",
        filing_reference: "URA-VAT-4471",
        note: null,
        currency: "UGX",
        summary: { estimated_total_due_minor: 412_300 },
        created_at: new Date(now.getTime() - 40 * 86_400_000).toISOString(),
      },
    ],
  };
}
