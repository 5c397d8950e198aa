// Lints the interface, its browser tests and benchmarks, and the business pages
// in ../../web_app that this package builds. `npm run lint` runs it from the
// repository root (paths below are from there) so both trees are inside its base.
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';

export default tseslint.config(
  {
    files: [
      'desktop/ui/src/**/*.{ts,tsx}',
      'desktop/ui/browser-tests/**/*.{ts,tsx}',
      'desktop/ui/bench/**/*.ts',
      'desktop/ui/*.config.ts',
      'web_app/src/**/*.{ts,tsx}',
    ],
    extends: [tseslint.configs.recommended, reactHooks.configs.flat['recommended-latest']],
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // A leading underscore marks a parameter or binding kept on purpose, as tsc allows.
      '@typescript-eslint/no-unused-vars': ['error', {
        argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrorsIgnorePattern: '^_',
        destructuredArrayIgnorePattern: '^_',
      }],
    },
  },
);
