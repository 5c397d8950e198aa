// Records the native commands answer, as the interface reads them.

export interface SessionUser {
  id: string;
  email: string;
  display_name: string | null;
}

export interface SessionBusiness {
  id: string;
  name: string;
  base_currency: string | null;
  country_code: string | null;
  membership_role: string | null;
}

export interface SessionQueue {
  queued: number;
  failed: number;
  oldest_queued_at: string | null;
}

export interface SessionView {
  signed_in: boolean;
  server_url: string;
  user: SessionUser | null;
  business: SessionBusiness | null;
  auth_expired: boolean;
  catalog_ready: boolean;
  last_sync_at: string | null;
  last_sync_error: string | null;
  queue: SessionQueue;
  data_dir: string;
}

export interface WebSession {
  token: string | null;
  server_url: string;
}

export interface SavedEntry {
  path: string;
  folder: string;
  filename: string;
  activity: string;
  activity_folder: string;
  bytes: number;
  saved_at: string;
}

export interface TourRequest {
  delay_ms: number | null;
  copy_dir: string | null;
}

export interface BackupCounts {
  products: number;
  customers: number;
  sales: number;
  snapshots: number;
  queued_outbox: number;
  local_overrides: number;
}

export interface BackupFile {
  filename: string;
  path: string;
  bytes: number;
  modified_at: string;
  is_live: boolean;
}

export interface BackupStatus {
  backup_dir: string;
  live_path: string;
  mirror_path?: string | null;
  last_updated_at?: string | null;
  live_bytes: number;
  counts: BackupCounts;
  files: BackupFile[];
}
