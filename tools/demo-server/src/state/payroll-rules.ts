// The payroll rules the demo knows for a country: Uganda's monthly PAYE bands
// and NSSF shares, for pay in UGX. Other countries use the business's own rates.
export interface CountryRules {
  country_name: string;
  currency: string;
  summary: string[];
  source: string;
  // The employee's and the employer's social security shares, in basis points.
  pension_employee_bps: number;
  pension_employer_bps: number;
}

const RULES: Record<string, CountryRules> = {
  UG: {
    country_name: "Uganda",
    currency: "UGX",
    summary: [
      "PAYE: nil up to UGX 235,000 a month; 10% of the part from 235,000 to 335,000; 20% from 335,000 to 410,000; 30% above 410,000; a further 10% of the part above UGX 10,000,000.",
      "NSSF: 5% of gross from the employee and 10% from the employer.",
    ],
    source: "Uganda Revenue Authority and the National Social Security Fund",
    pension_employee_bps: 500,
    pension_employer_bps: 1_000,
  },
};

export function countryRules(countryCode: string, currency: string): CountryRules | null {
  const rules = RULES[countryCode.toUpperCase()];
  return rules && rules.currency === currency ? rules : null;
}

// Uganda's monthly PAYE on a gross in UGX (0-decimal, so minor units are shillings).
export function ugandaPaye(gross: number): number {
  let tax = 0;
  if (gross > 235_000) tax += 0.1 * (Math.min(gross, 335_000) - 235_000);
  if (gross > 335_000) tax += 0.2 * (Math.min(gross, 410_000) - 335_000);
  if (gross > 410_000) tax += 0.3 * (gross - 410_000);
  if (gross > 10_000_000) tax += 0.1 * (gross - 10_000_000);
  return Math.round(tax);
}
