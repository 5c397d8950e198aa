// The EFRIS answers as the page reads them.
export interface EfrisKey {
  readable: boolean;
  problem: string | null;
  thumbprint_sha1: string | null;
  thumbprint_sha1_compact: string | null;
  certificate_type_portal: string | null;
  valid_from_portal: string | null;
  valid_to_portal: string | null;
  public_key_b64: string | null;
  key_algorithm: string | null;
  key_bits: number | null;
  subject_cn: string | null;
  valid_to: string | null;
  days_remaining: number | null;
  expired: boolean;
  warnings: string[];
}

export interface EfrisStatus {
  enabled: boolean;
  ready: boolean;
  missing: string[];
  environment: string;
  endpoint: string;
  is_production: boolean;
  fields: Partial<Record<string, string | null>>;
  prices_include_tax: boolean;
  default_tax_category: string | null;
  tax_categories: Array<{ code: string; label: string }>;
  pos_enabled: boolean;
  pos_paused_at: string | null;
  last_check: { at: string; detail: string } | null;
  key: EfrisKey | null;
}

export interface ReadinessStep {
  key: string;
  label: string;
  detail: string;
  done: boolean;
}

export interface QueueItem {
  id: string;
  source_type: string;
  reference: string;
  status: string;
  attempts: number;
  last_error: string | null;
}

export interface QueueSummary {
  outstanding: number;
  submitted: number;
  blocked: number;
}

export interface EfrisQueue {
  summary: QueueSummary;
  items: QueueItem[];
}

export interface Check {
  name: string;
  interface: string;
  ok: boolean;
  detail: string;
  hint: string;
}
