// The tax workspace as the page reads it.
export interface TaxWorkspace {
  currency: string;
  range_label: string;
  transaction_count: number;
  filing_due_at: string | null;
  profile: {
    sales_tax_name: string | null;
    sales_tax_rate: number;
    withholding_enabled: boolean;
    withholding_rate: number;
    filing_frequency: string | null;
  };
  summary: {
    output_tax_minor: number;
    input_tax_minor: number;
    net_vat_minor: number;
    withholding_minor: number;
    estimated_total_due_minor: number;
  };
  filing_lines: Array<{ key: string; label: string; detail: string; amount_minor: number }>;
  compliance_checks: ComplianceCheck[];
  current_filing: { id: string; status: string; filing_reference: string | null } | null;
  category_breakdown: Array<{ category_code: string; direction: string; treatment: string; effective_rate: number; tax_minor: number }>;
  filings_history: FiledReturn[];
}

export interface ComplianceCheck {
  key: string;
  label: string;
  detail: string;
  status: string;
  count: number | null;
  amount_minor: number | null;
  uncovered_category_codes: string[] | null;
}

export interface FiledReturn {
  id: string;
  range_label: string;
  status: string;
  filing_reference: string | null;
  currency: string;
  summary: { estimated_total_due_minor: number };
}
